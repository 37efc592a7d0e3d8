// A headless run with the settings pointing at stand-ins of the web services on loopback: the
// start-up makes the three requests, leaves its lines in the event logs, and the next start
// applies the downloaded ad configuration.
#include <gtest/gtest.h>

#include <fstream>

#include "app/App.h"
#include "platform/java/JavaRuntime.h"
#include "platform/log/LogCapture.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/JsonLines.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestEngine.h"
#include "util/JsonHelper.h"

namespace cw {
namespace {

// Every start within one test shares this fixture's data folder and server, so a second Run sees
// what the first one stored. The temp folder is declared first and thus destroyed last, after the
// server and the log capture.
class ServicesStartTest : public ::testing::Test {
 protected:
  ServicesStartTest() : server_([](const test::HttpRecord& r) -> test::HttpReply {
    // The group id g1 is also the key of the ad list in the next answer, so the two replies have
    // to be changed together.
    if (r.target == "/v3/scheme/adpconfig") return test::HttpReply(200, R"({"data":{"inter_showpacing":30,"groupId":"g1"}})");
    if (r.target == "/v3/scheme/adplist")
      return test::HttpReply(200, R"({"data":{"g1":[{"name":"uparpu","inter":{"adid":"b_srv_inter001"}}]}})");
    // Matched by prefix because the query after the question mark varies with the request; a
    // target that fits none of the three gets a 404.
    if (r.target.rfind("/location/ip?", 0) == 0) return test::HttpReply(200, R"({"content":{"address_detail":{"city":"C"}}})");
    return test::HttpReply(404);
  }) {
    // Written in the constructor body because the server's address is known only once server_ has
    // been built.
    Json settings = {{"orvConfigServiceUrl", server_.Url("")},
                     {"orvAppId", "0f8fad5b-d9cb-469f-a165-70867728950e"},
                     {"orvAesPassword", "testpassword1234"},
                     {"orvAesIv", "1234567890123456"},
                     {"orvDefaultInterId", "b_dflt_inter01"},
                     {"locationServiceUrl", server_.Url("")},
                     {"locationAccessKey", "TestKey0123456789abcdefghijklmno"},
                     {"facebookAppId", "000000000000000"},
                     {"gameAnalyticsGameKey", "test-game-key"},
                     {"gameAnalyticsSecretKey", "test-secret-key"}};
    std::ofstream(temp_ / "settings.json") << settings.dump();
  }

  // One whole start and stop: the App is destroyed on return, so a second call is a fresh start on
  // the same data folder. A failed ASSERT here leaves only this helper, not the test that called
  // it.
  void Run() {
    AppDesc desc;
    desc.packageDir = CHARMWALK_PACKAGE_DIR;
    desc.dataDir = temp_ / "data";
    desc.settingsFile = temp_ / "settings.json";
    desc.systemLanguage = "English";
    App app(desc);
    ASSERT_TRUE(app.started());
    EXPECT_EQ(app.RunHeadless(600), 0);
  }

  // The labels of one event in the SDK's event log, in order.
  std::vector<std::string> SdkLabels(const std::string& eventId) {
    std::vector<std::string> out;
    for (const Json& line : cw::test::ReadJsonLines(temp_ / "data" / "events" / "sdk.jsonl")) {
      if (line["eventId"] != eventId) continue;
      out.push_back(Json::parse(line["params"].get<std::string>())[eventId]);
    }
    return out;
  }

  test::TempDir temp_;
  test::LoopbackHttpServer server_;
  engine::LogCapture log_;
};

TEST_F(ServicesStartTest, HeadlessRunMakesTheThreeRequestsAndTheNextStartAppliesTheAnswers) {
  Run();
  std::vector<std::string> paths;
  // The query is cut off, so "/location/ip?..." compares as "/location/ip"; a target without one
  // stays whole, as find gives npos. Sorting makes the order of arrival irrelevant, while a
  // repeated request would still fail the comparison.
  for (const auto& r : server_.requests()) paths.push_back(r.target.substr(0, r.target.find('?')));
  std::sort(paths.begin(), paths.end());
  EXPECT_EQ(paths, (std::vector<std::string>{"/location/ip", "/v3/scheme/adpconfig", "/v3/scheme/adplist"}));

  auto fb = cw::test::ReadJsonLines(temp_ / "data" / "events" / "facebook.jsonl");
  ASSERT_EQ(fb.size(), 2u);
  EXPECT_EQ(fb[0]["call"], "Init");
  EXPECT_EQ(fb[1]["call"], "ActivateApp");
  EXPECT_EQ(cw::test::ReadJsonLines(temp_ / "data" / "events" / "gameanalytics.jsonl").at(0)["call"], "Initialize");

  // The request list was checked before this second start, so it covers the first alone. The 30 in
  // the log is the inter_showpacing served during the first run.
  Run();
  EXPECT_TRUE(log_.Has(engine::LogLevel::Error, "interspace=30"));
  if (engine::JavaRuntime::IsRunning()) {
    // The event log grows across both starts: the first reports the default id from the settings,
    // the second the id the server sent.
    EXPECT_EQ(SdkLabels("adsInit_InterId"), (std::vector<std::string>{"b_dflt_inter01", "b_srv_inter001"}));
    EXPECT_EQ(SdkLabels("App_start"), (std::vector<std::string>{"1", "1"}));
  } else {
    std::cout << "no Java runtime: the SDK's event log is not checked\n";
  }
}

}  // namespace
}  // namespace cw
