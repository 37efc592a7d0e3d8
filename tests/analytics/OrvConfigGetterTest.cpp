// The remote ad configuration against a stand-in service on loopback: what the two requests
// carry (decrypted here), what is stored, and what the next start applies.
#include "analytics/OrvConfigGetter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ads/AdsAbstractBase.h"
#include "ads/GameAdsManager.h"
#include "analytics/RecordingSink.h"
#include "platform/app/Application.h"
#include "platform/device/SystemInfo.h"
#include "platform/net/WebRequest.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/settings/Settings.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestEngine.h"
#include "util/StringHelper.h"

namespace cw {
namespace {

using engine::PlayerPrefs;
using engine::Settings;
using namespace std::chrono_literals;

// Test values only.
constexpr const char* kAppId = "0f8fad5b-d9cb-469f-a165-70867728950e";
// The password and the vector are 16 characters each; the getter refuses a vector of another
// length, as a later test shows.
constexpr const char* kPassword = "testpassword1234";
constexpr const char* kIv = "1234567890123456";
constexpr const char* kDeviceId = "0123456789abcdef0123456789abcdef";

// The two answers belong together: groupId 7 here selects the member "7" of the second answer, and
// within it the entry named uparpu counts. The entry before it and the plain string are there to
// be skipped.
const std::string kAnswer1 = R"({"code":0,"data":{"inter_showpacing":30,"groupId":7}})";
const std::string kAnswer2 =
    R"({"data":{"7":[{"name":"other","inter":{"adid":"nope"}},"not an entry",)"
    R"({"name":"uparpu","init":{"appid":"a_up_appid_01","appkey":"0123456789abcdef0123456789abcdef"},"inter":{"adid":"x1"}}]}})";

// Each test plays one or more application starts against the same server and the same preferences.
// The order within a start matters: the getter sets up the ads from what is stored, then
// downloads, and what it stores is used only by the next start.
class OrvConfigGetterTest : public ::testing::Test {
 protected:
  OrvConfigGetterTest() : server_([this](const test::HttpRecord& r) { return Answer(r); }) {
    test::WithoutJava();
    Settings::Set("orvConfigServiceUrl", server_.Url(""));
    Settings::Set("orvAppId", kAppId);
    Settings::Set("orvAesPassword", kPassword);
    Settings::Set("orvAesIv", kIv);
    Settings::Set("orvDefaultAppId", "dflt_appid_001");
    Settings::Set("orvDefaultAppKey", "fedcba9876543210fedcba9876543210");
    Settings::Set("orvDefaultInterId", "dflt_inter_001");
    Settings::Set("orvDefaultVideoId", "dflt_video_001");
    Settings::Set("orvDefaultBannerId", "dflt_banne_001");
    // Device, model and screen size end up in the encrypted parameters, so they are fixed here to
    // let a test compare the whole text.
    engine::SystemInfo::MutableOverrides().deviceId = kDeviceId;
    engine::SystemInfo::MutableOverrides().deviceModel = "TestPhone 1";
    engine::Screen::MutableState().width = 1080;
    engine::Screen::MutableState().height = 2340;
    // Run before the recorder is added, so the recorder is attached at once; events sent before
    // OnInit would be dropped.
    SableSdk::Analytics::AnalyticsManager::OnInit("", "", "", "");
    sink = test::RecordAnalytics();
  }
  // Called on the server's thread. A path other than the two expected ones gets 404, so a wrong
  // address shows up as a failed download.
  test::HttpReply Answer(const test::HttpRecord& r) {
    if (r.target == "/v3/scheme/adpconfig") return test::HttpReply(status1, answer1);
    if (r.target == "/v3/scheme/adplist") return test::HttpReply(status2, answer2);
    return test::HttpReply(404);
  }

  // One start: a new getter on its own object, run until both downloads are over.
  OrvConfigGetter* Start(const std::string& channel = "test") {
    // The same recorder serves all starts of a test and Find returns the first match, so without
    // this a second start would be judged by the events of the first.
    sink->events.clear();
    auto* getter = engine::GameObject::Create("OrvConfigGetter")->AddComponent<OrvConfigGetter>();
    getter->OnInit(channel);
    // Waiting comes first and the frame second, so that an answer which has just arrived is
    // handled in the same pass. The limit of 400 passes keeps a getter that never finishes from
    // hanging the test.
    for (int i = 0; i < 400 && !getter->downloadsDone; ++i) {
      engine::WebRequest::WaitForNetworkIdle(20ms);
      engine_.Step();
    }
    // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that returns a
    // value.
    EXPECT_TRUE(getter->downloadsDone);
    return getter;
  }

  // Gives a marker text for an event that wasn't sent, so a comparison fails with a readable
  // message and no null pointer is followed.
  std::string Label(const std::string& id) {
    const auto* e = sink->Find(id);
    return e ? e->label : "<not sent>";
  }

  // The answers outlive the server, whose thread reads them.
  int status1 = 200, status2 = 200;
  std::string answer1 = kAnswer1, answer2 = kAnswer2;
  test::TestEngine engine_;
  test::LoopbackHttpServer server_;
  std::shared_ptr<test::RecordingSink> sink;
};

TEST_F(OrvConfigGetterTest, BothRequestsCarryTheEncryptedSignedParameters) {
  Start();
  const auto requests = server_.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].target, "/v3/scheme/adpconfig");
  EXPECT_EQ(requests[1].target, "/v3/scheme/adplist");
  // Both requests carry the same parameters, and only their paths differ.
  for (const auto& r : requests) {
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.Header("Content-Type"), "application/json");
    auto body = Json::parse(r.body);
    ASSERT_TRUE(body.is_object());
    EXPECT_EQ(body.begin().key(), "appid");
    EXPECT_EQ(body["appid"], kAppId);
    // Nothing but the application id travels in the open; the rest is inside data.
    EXPECT_EQ(body.size(), 2u);
    auto plain = StringHelper::DecodeAES(body["data"].get<std::string>(), kPassword, kIv);
    ASSERT_TRUE(plain) << "the data member decrypts with the password and vector";
    // Exact text: keys in order, no white space; the sign is md5 of appid+channel+ma+mc made
    // with `openssl md5`.
    EXPECT_EQ(*plain, std::string(R"({"appid":")") + kAppId +
                          R"(","channel":"IOStest","packageName":"com.quillfen.app","system":"2","model":"TestPhone 1",)"
                          R"("screen_size":"2340x1080","ma":")" + kDeviceId +
                          R"(","mc":"testmac","sign":"0ea8cf4e736255601f0073553779e1f5"})");
  }
}

TEST_F(OrvConfigGetterTest, FirstRunUsesDefaultsAndTheNextStartAppliesTheStoredAnswers) {
  OrvConfigGetter* first = Start();
  ASSERT_NE(first->gameAdsManager, nullptr);
  // Nothing is stored yet, so the spacing is the built-in 45 and the ids come from the orvDefault
  // settings.
  EXPECT_EQ(first->gameAdsManager->adsPart()->adsInterTime(), 45);
  EXPECT_EQ(Label("adsInit_InterId"), "dflt_inter_001");
  // The answers are stored as received, character for character, and interpreted only at a later
  // start.
  EXPECT_EQ(PlayerPrefs::GetString("orv_config1data"), kAnswer1);
  EXPECT_EQ(PlayerPrefs::GetString("orv_config2data"), kAnswer2);
  // Find returns the first match, so equal addresses mean that the ads were set up by the first
  // event of this start, ahead of anything the downloads could cause.
  EXPECT_EQ(sink->Find("adsInit_InterId"), &sink->events[0]) << "the downloads change nothing this run";

  OrvConfigGetter* next = Start();
  EXPECT_EQ(next->gameAdsManager->adsPart()->adsInterTime(), 30);
  // "x1" comes from the uparpu entry, which names only an interstitial. Each id falls back to its
  // own default, so video and banner keep theirs.
  EXPECT_EQ(Label("adsInit_InterId"), "x1");
  EXPECT_EQ(Label("adsInit_VideoId"), "dflt_video_001");
  EXPECT_EQ(Label("adsInit_BannerId"), "dflt_banne_001");
  EXPECT_TRUE(engine_.log().Has(engine::LogLevel::Error, "interspace=30"));
}

// In order: 30.5 isn't a whole number and gives 0, not 30 and not the default 45; numbers written
// as text are accepted for both fields; a missing spacing gives 45; "Uparpu" doesn't match, as the
// name is compared with its case; a group that is an object and not an array is ignored; group 8
// has no list.
TEST_F(OrvConfigGetterTest, SpacingAndGroupVariants) {
  const struct {
    std::string answer1, answer2;
    int spacing;
    std::string interId;
  } cases[] = {
      {R"({"data":{"inter_showpacing":30.5,"groupId":7}})", kAnswer2, 0, "x1"},
      {R"({"data":{"inter_showpacing":"20","groupId":"7"}})", kAnswer2, 20, "x1"},
      {R"({"data":{"groupId":7}})", R"({"data":{"7":[{"name":"Uparpu","inter":{"adid":"x2"}}]}})", 45, "dflt_inter_001"},
      {R"({"data":{"groupId":7}})", R"({"data":{"7":{"name":"uparpu"}}})", 45, "dflt_inter_001"},
      {R"({"data":{"groupId":8}})", kAnswer2, 45, "dflt_inter_001"},
  };
  for (const auto& c : cases) {
    PlayerPrefs::SetString("orv_config1data", c.answer1);
    PlayerPrefs::SetString("orv_config2data", c.answer2);
    // A start downloads as well, and a successful answer would replace the texts just stored for
    // this case.
    status1 = status2 = 500;  // keep the stored answers
    OrvConfigGetter* getter = Start();
    EXPECT_EQ(getter->gameAdsManager->adsPart()->adsInterTime(), c.spacing) << c.answer1;
    EXPECT_EQ(Label("adsInit_InterId"), c.interId) << c.answer1 << " " << c.answer2;
  }
}

// The cases cover a bad status, text that isn't JSON, an array at the top, data that isn't an
// object, no data at all, an empty body and a cut-off document. The stored answers have to survive
// each of them, so the spacing stays 30 and never becomes the 1 offered with status 500.
TEST_F(OrvConfigGetterTest, FailedOrGarbledAnswersChangeNothingStored) {
  PlayerPrefs::SetString("orv_config1data", kAnswer1);
  PlayerPrefs::SetString("orv_config2data", kAnswer2);
  const struct {
    int status1;
    std::string answer1;
    int status2;
    std::string answer2;
  } cases[] = {
      {500, R"({"data":{"inter_showpacing":1}})", 404, ""},
      {200, "not json at all", 200, R"(["an","array"])"},
      {200, R"({"data":"not an object"})", 200, R"({"nodata":{}})"},
      {200, "", 200, R"({"data":{"7":[)"},
  };
  for (const auto& c : cases) {
    status1 = c.status1;
    answer1 = c.answer1;
    status2 = c.status2;
    answer2 = c.answer2;
    // The server keeps its list over all four cases, so the count is compared with the one before
    // this start.
    const auto before = server_.requests().size();
    OrvConfigGetter* getter = Start();
    EXPECT_EQ(server_.requests().size(), before + 2) << "the second request runs after a failed first";
    EXPECT_EQ(PlayerPrefs::GetString("orv_config1data"), kAnswer1);
    EXPECT_EQ(PlayerPrefs::GetString("orv_config2data"), kAnswer2);
    EXPECT_EQ(getter->gameAdsManager->adsPart()->adsInterTime(), 30);
  }
}

// About 24 KB of brackets: far past the depth limit, and deep enough to exhaust the stack of any
// recursive walk of the document.
std::string DeepAnswer() { return R"({"data":{"groupId":)" + std::string(12000, '[') + std::string(12000, ']') + "}}"; }

TEST_F(OrvConfigGetterTest, DeeplyNestedAnswersAreRefusedAndTheStoredOnesKept) {
  // Only the first answer is stored beforehand. This shows both outcomes of a refusal: an existing
  // text is kept, and where there was none, none is created. The brackets are balanced, so depth
  // is the only reason to refuse them.
  PlayerPrefs::SetString("orv_config1data", kAnswer1);
  answer1 = DeepAnswer();
  answer2 = DeepAnswer();
  OrvConfigGetter* getter = Start();
  EXPECT_EQ(PlayerPrefs::GetString("orv_config1data"), kAnswer1);
  EXPECT_FALSE(PlayerPrefs::HasKey("orv_config2data"));
  EXPECT_EQ(getter->gameAdsManager->adsPart()->adsInterTime(), 30);
  EXPECT_TRUE(engine_.log().HasFragment(engine::LogLevel::Warning, "nested deeper than 256 levels"));
}

TEST_F(OrvConfigGetterTest, DeeplyNestedStoredAnswersGiveTheDefaultsAtEveryStart) {
  status1 = status2 = 500;
  for (int start = 0; start < 2; ++start) {
    // Written straight into the preferences, past the check made on downloads, so the reading side
    // has to refuse the depth by itself. Both are set again for each start.
    PlayerPrefs::SetString("orv_config1data", DeepAnswer());
    PlayerPrefs::SetString("orv_config2data", DeepAnswer());
    OrvConfigGetter* getter = Start();
    EXPECT_EQ(getter->gameAdsManager->adsPart()->adsInterTime(), 45);
    EXPECT_EQ(Label("adsInit_InterId"), "dflt_inter_001");
  }
}

TEST_F(OrvConfigGetterTest, UnreachableServiceLeavesTheDefaultsAndRuns) {
  // A loopback port where no service is expected, so the connection itself fails. Start still
  // requires downloadsDone, which must therefore be set after a failed connection too.
  Settings::Set("orvConfigServiceUrl", "http://127.0.0.1:1");
  OrvConfigGetter* getter = Start();
  EXPECT_EQ(getter->gameAdsManager->adsPart()->adsInterTime(), 45);
  EXPECT_FALSE(PlayerPrefs::HasKey("orv_config1data"));
}

TEST_F(OrvConfigGetterTest, MissingOrBadSecretsSkipTheDownloadButConfigureTheAds) {
  // The password is still valid here, so only the length of the vector stops the download. The ads
  // are set up regardless, and downloadsDone is set although nothing was requested.
  Settings::Set("orvAesIv", "short");
  OrvConfigGetter* getter = Start();
  EXPECT_NE(getter->gameAdsManager, nullptr);
  EXPECT_TRUE(server_.requests().empty());
  EXPECT_TRUE(engine_.log().HasFragment(engine::LogLevel::Error, "orvAesIv must be 16 characters"));

  // The vector is still "short", so both settings are now unusable, and the message about missing
  // values is the one expected.
  Settings::Set("orvAesPassword", "");
  Start();
  EXPECT_TRUE(server_.requests().empty());
  EXPECT_TRUE(engine_.log().HasFragment(engine::LogLevel::Error, "orvAesPassword are not set"));
}

TEST_F(OrvConfigGetterTest, SecretsNeverReachTheLog) {
  Start();
  // Goes through the log of a complete start with both downloads, and treats the application id as
  // a secret like the password and the vector.
  for (const auto& line : engine_.log().Lines()) {
    for (const char* secret : {kPassword, kIv, kAppId}) EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
  }
}

TEST_F(OrvConfigGetterTest, ChannelIsIosFollowedByTheGivenText) {
  // The channel is a static member, so it's read through the class and holds the value of the
  // latest start. An empty text leaves the bare prefix.
  Start("");
  EXPECT_EQ(OrvConfigGetter::channel, "IOS");
  Start("huawei");
  EXPECT_EQ(OrvConfigGetter::channel, "IOShuawei");
}

}  // namespace
}  // namespace cw
