// WebRequest of file:// addresses: the body of a packaged file, or an error text, delivered on
// the next frame; other schemes refused.
#include "platform/net/WebRequest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/app/Application.h"
#include "platform/app/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/resources/Resources.h"
#include "platform/routine/Routine.h"
#include "platform/time/Time.h"
#include "support/TestEngine.h"

namespace engine {
namespace {

// Sends file requests at a small package that SetUp fills before it starts the engine, since the
// engine is pointed at that folder through pkg_.path(). A test builds a request with Get, sends it
// and calls te_->Step() to run a frame; only then does it expect a result, a body or an error
// text. Refused addresses finish by the same route, so their errors too are read after a step.
class WebRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pkg_.AddFile("StreamingAssets/config/ads.json", R"({"interval": 30})");
    pkg_.AddFile("StreamingAssets/my file.txt", "spaced");
    te_ = std::make_unique<cw::test::TestEngine>(cw::test::TestEngineOptions{.packageDir = pkg_.path(), .useDataDir = false});
  }
  std::string Url(const std::string& rest) { return "file://" + (Application::streamingAssetsPath() / rest).string(); }

  // Must stay declared before te_: members are destroyed in reverse order, so the engine goes down
  // before the package it was pointed at.
  cw::test::TestPackage pkg_;
  std::unique_ptr<cw::test::TestEngine> te_;
};

TEST_F(WebRequestTest, AFileRequestDeliversTheBodyOnTheNextFrame) {
  auto request = WebRequest::Get(Url("config/ads.json"))->SendWebRequest();
  EXPECT_FALSE(request->isDone());
  EXPECT_EQ(request->result(), WebRequest::Result::InProgress);
  te_->Step();
  ASSERT_TRUE(request->isDone());
  EXPECT_EQ(request->result(), WebRequest::Result::Success);
  EXPECT_EQ(request->error(), "");
  EXPECT_EQ(request->responseCode(), 200);
  EXPECT_EQ(request->text(), R"({"interval": 30})");
  EXPECT_EQ(request->data().size(), request->text().size());

  // Two more ways to name a file: a path with a raw, unescaped space, and an address with
  // localhost as its host. Both have to reach the same file.
  auto spaced = WebRequest::Get(Url("my file.txt"))->SendWebRequest();
  auto viaLocalhost = WebRequest::Get("file://localhost" + (Application::streamingAssetsPath() / "my file.txt").string());
  viaLocalhost->SendWebRequest();
  te_->Step();
  EXPECT_EQ(spaced->text(), "spaced");
  EXPECT_EQ(viaLocalhost->text(), "spaced");
}

TEST_F(WebRequestTest, AMissingFileOrAFolderFailsWithAnErrorText) {
  // Kept without the scheme because the expected error text quotes the plain path, not the
  // address.
  const std::string missing = (Application::streamingAssetsPath() / "nope.json").string();
  auto request = WebRequest::Get("file://" + missing)->SendWebRequest();
  // The folder exists because SetUp added ads.json beneath it, so this fails for being a folder
  // and not for being absent.
  auto folder = WebRequest::Get(Url("config"))->SendWebRequest();
  te_->Step();
  ASSERT_TRUE(request->isDone());
  EXPECT_EQ(request->result(), WebRequest::Result::ConnectionError);
  EXPECT_EQ(request->error(), "Cannot open file: " + missing + ": cannot be read: No such file or directory");
  EXPECT_TRUE(request->data().empty());
  ASSERT_TRUE(folder->isDone());
  EXPECT_NE(folder->result(), WebRequest::Result::Success);
  EXPECT_EQ(folder->error(),
            "Cannot open file: " + (Application::streamingAssetsPath() / "config").string() + ": a folder, not a file");
}

TEST_F(WebRequestTest, OtherSchemesAreRefused) {
  auto request = WebRequest::Get("ftp://example.invalid/config")->SendWebRequest();
  // With no scheme in the text there is no protocol to name, so this gets the malformed-address
  // error, not the unsupported-protocol one.
  auto bare = WebRequest::Get("config.json")->SendWebRequest();
  te_->Step();
  EXPECT_TRUE(request->isDone());
  EXPECT_EQ(request->result(), WebRequest::Result::ConnectionError);
  EXPECT_EQ(request->error(), "Unsupported protocol: ftp");
  EXPECT_TRUE(bare->isDone());
  EXPECT_EQ(bare->error(), "Malformed address: config.json");
}

TEST_F(WebRequestTest, AnUnsentRequestNeverCompletesAndSendingTwiceRunsItOnce) {
  auto unsent = WebRequest::Get(Url("config/ads.json"));
  auto twice = WebRequest::Get(Url("config/ads.json"));
  int completions = 0;
  twice->OnCompleted([&] { ++completions; });
  twice->SendWebRequest();
  twice->SendWebRequest();
  // Two frames, so that a second run started by the repeated send would have time to show up in
  // the count.
  te_->Step(2);
  EXPECT_FALSE(unsent->isDone());
  EXPECT_EQ(completions, 1);
  twice->Dispose();
  EXPECT_TRUE(twice->data().empty());
}

TEST_F(WebRequestTest, ARoutineCanAwaitARequest) {
  struct Reader : Component {
    std::string got;
    long long frame = -1;
    // The address is taken by value so that the coroutine keeps its own copy. The temporary made
    // by Url is gone by the time the routine resumes.
    Routine Read(std::string url) {
      auto request = co_await WebRequest::Get(url)->SendWebRequest();
      got = request->text();
      frame = Time::frameCount();
    }
  };
  auto* reader = GameObject::Create("Reader")->AddComponent<Reader>();
  te_->Step();
  reader->StartCoroutine(reader->Read(Url("config/ads.json")));
  te_->Step(2);
  EXPECT_EQ(reader->got, R"({"interval": 30})");
  // The number is read inside the routine after it resumes, so this checks the frame in which it
  // woke, not merely that it did.
  EXPECT_EQ(reader->frame, 2);
}

// A request sent while the frame's completions run (here from another request's callback) waits
// for the next frame like any other.
TEST_F(WebRequestTest, ARequestSentDuringCompletionsWaitsForTheNextFrame) {
  std::shared_ptr<WebRequest> second;
  auto first = WebRequest::Get(Url("config/ads.json"))->SendWebRequest();
  first->OnCompleted([&] { second = WebRequest::Get(Url("my file.txt"))->SendWebRequest(); });
  te_->Step();
  ASSERT_TRUE(first->isDone());
  ASSERT_TRUE(second);
  EXPECT_FALSE(second->isDone());
  te_->Step();
  EXPECT_TRUE(second->isDone());
}

// The same rule as above, with the request sent from a resource's completion instead of another
// request's.
TEST_F(WebRequestTest, ARequestSentWhenAResourceArrivesWaitsForTheNextFrame) {
  pkg_.AddFile("Resources/Texts/name.txt", "ads.json");
  std::shared_ptr<WebRequest> request;
  auto resource = Resources::LoadAsync("Texts/name");
  resource->OnCompleted([&] { request = WebRequest::Get(Url("config/ads.json"))->SendWebRequest(); });
  te_->Step();
  ASSERT_TRUE(request);
  EXPECT_FALSE(request->isDone());
  te_->Step();
  EXPECT_TRUE(request->isDone());
}

}  // namespace
}  // namespace engine
