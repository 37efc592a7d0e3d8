// The location lookup against a stand-in service on loopback.
#include "analytics/LocalCityGet.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>

#include "core/startup/IEnumeratorTool.h"
#include "platform/net/WebRequest.h"
#include "platform/object/GameObject.h"
#include "platform/settings/Settings.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestEngine.h"

namespace cw {
namespace {

using namespace std::chrono_literals;

// Each test sets status and answer, then calls Run for one complete lookup. The server's callback
// reads both fields when a request arrives, so a change made before Run takes effect without a new
// server.
class LocalCityGetTest : public ::testing::Test {
 protected:
  LocalCityGetTest() : server_([this](const test::HttpRecord&) { return test::HttpReply(status, answer); }) {
    engine::Settings::Set("locationServiceUrl", server_.Url("/"));
    engine::Settings::Set("locationAccessKey", "TestKey0123456789abcdefghijklmno");
    // The lookup goes on across frames, so the component that runs such work has to exist before
    // OnInit is called.
    engine::GameObject::Create("runner")->AddComponent<IEnumeratorTool>();
  }
  ~LocalCityGetTest() override { IEnumeratorTool::Reset(); }
  // Each pass steps one frame and waits up to 10 ms for the network, for at most 200 passes. A
  // request that never comes therefore ends in a failed expectation and not in a hang.
  void Run() {
    // Wait for this run's own request, not an earlier one's.
    const std::size_t before = server_.requests().size();
    LocalCityGet::OnInit();
    for (int i = 0; i < 200 && server_.requests().size() == before; ++i) {
      engine_.Step();
      engine::WebRequest::WaitForNetworkIdle(10ms);
    }
    // The loop ends as soon as the server has noted the request, when the answer may still be on
    // its way; this waits for it, and the two frames after it let the game side take it in.
    engine::WebRequest::WaitForNetworkIdle(2000ms);
    engine_.Step(2);
  }
  // The answer outlives the server, whose thread reads it.
  int status = 200;
  std::string answer =
      R"({"address":"CN|Zhejiang|Hangzhou","status":0,"content":{"address":"Zhejiang Hangzhou",)"
      R"("address_detail":{"city":"杭州市","city_code":179,"province":"浙江省"},"point":{"x":"120.2","y":"30.3"}}})";
  test::TestEngine engine_;
  test::LoopbackHttpServer server_;
};

TEST_F(LocalCityGetTest, GetsTheLocationWithTheKeyAndKeepsCityAndProvince) {
  EXPECT_EQ(LocalCityGet::City(), "");
  EXPECT_EQ(LocalCityGet::Province(), "");
  Run();
  auto requests = server_.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].target, "/location/ip?ak=TestKey0123456789abcdefghijklmno&coor=bd09ll");
  EXPECT_EQ(LocalCityGet::City(), "杭州市");
  EXPECT_EQ(LocalCityGet::Province(), "浙江省");
  EXPECT_EQ(LocalCityGet::response->content->address_detail->city_code, 179);
  EXPECT_EQ(LocalCityGet::response->content->point->x, "120.2");
}

// Here address_detail is missing and x is a number where text is expected. Both are tolerated: the
// response is still kept, and the fields concerned read as empty text.
TEST_F(LocalCityGetTest, AnswerWithoutDetailOrWithWrongTypesGivesEmptyTexts) {
  answer = R"({"status":0,"content":{"address":"somewhere","point":{"x":1}}})";
  Run();
  // Must hold before the members are followed below, since the response is empty after a failed
  // lookup.
  ASSERT_TRUE(LocalCityGet::response);
  EXPECT_EQ(LocalCityGet::City(), "");
  EXPECT_EQ(LocalCityGet::Province(), "");
  EXPECT_EQ(LocalCityGet::response->content->point->x, "");
}

// Each case breaks one thing only: valid JSON under status 500, then status 200 with a body that
// isn't JSON.
TEST_F(LocalCityGetTest, FailedOrGarbledAnswerLeavesNoResponse) {
  for (auto [s, body] : {std::pair{500, std::string("{}")}, std::pair{200, std::string("<html>")}}) {
    status = s;
    answer = body;
    Run();
    EXPECT_FALSE(LocalCityGet::response) << s;
    EXPECT_EQ(LocalCityGet::City(), "") << s;
  }
  // One request per run, so a failure isn't retried.
  EXPECT_EQ(server_.requests().size(), 2u);
}

// An unescaped '&' would end the ak parameter after "a". The space has to become %20, not '+'.
TEST_F(LocalCityGetTest, KeyIsEscapedInTheQuery) {
  engine::Settings::Set("locationAccessKey", "a&b=c d");
  Run();
  ASSERT_EQ(server_.requests().size(), 1u);
  EXPECT_EQ(server_.requests()[0].target, "/location/ip?ak=a%26b%3Dc%20d&coor=bd09ll");
}

TEST_F(LocalCityGetTest, WithoutAServiceAddressNothingIsRequested) {
  engine::Settings::Set("locationServiceUrl", "");
  // Called directly because Run would go through all its 200 passes waiting for a request that
  // isn't meant to come.
  LocalCityGet::OnInit();
  engine_.Step(3);
  EXPECT_TRUE(server_.requests().empty());
}

}  // namespace
}  // namespace cw
