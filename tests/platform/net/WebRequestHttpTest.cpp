// WebRequest over HTTP against a loopback server: what goes out, what comes back, on which
// thread and frame it arrives, and how every kind of failure reads.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "platform/net/WebRequest.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/routine/Routine.h"
#include "platform/time/Time.h"
#include "support/ClosedLoopbackPort.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestEngine.h"

namespace engine {
namespace {

using cw::test::HttpRecord;
using cw::test::HttpReply;
using cw::test::LoopbackHttpServer;
using namespace std::chrono_literals;

// Drives each request from the test itself. WaitForNetworkIdle gives the transfer time to run, and
// te_.Step() then runs the frame in which a finished request is marked done and its callback
// called. Tests therefore send, step until done, and only then read the result and what the
// loopback server recorded. A request that is never stepped stays unfinished even when its answer
// is in.
class WebRequestHttpTest : public ::testing::Test {
 protected:
  // Steps frames until the request is done (the network is waited for between frames).
  void StepUntilDone(const std::shared_ptr<WebRequest>& request) {
    // With waits of up to 200 ms, 50 rounds give a request roughly ten seconds. The loop gives up
    // silently, so callers check isDone() or the result afterwards.
    for (int i = 0; i < 50 && !request->isDone(); ++i) {
      WebRequest::WaitForNetworkIdle(200ms);
      te_.Step();
    }
  }

  // gtest builds a new fixture for each test, so each gets a fresh engine. Servers are locals of
  // the test body and are destroyed before this member.
  cw::test::TestEngine te_{cw::test::TestEngineOptions{.packageDir = {}, .useDataDir = false}};
};

TEST_F(WebRequestHttpTest, AGetSendsItsHeadersAndCompletesOnTheMainThreadAtALaterFrame) {
  LoopbackHttpServer server([](const HttpRecord& r) {
    HttpReply reply{200, R"({"city":"Lyon"})"};
    reply.headers.push_back({"X-Answer", "42"});
    return reply;
  });
  auto request = WebRequest::Get(server.Url("/location/ip?key=k1"));
  request->SetRequestHeader("X-Key", "first");
  request->SetRequestHeader("x-key", "second");  // the same header, any case: the last value wins
  request->SetRequestHeader("X-Bad", "a\r\nInjected: yes");  // a line break would start another header
  const auto mainThread = std::this_thread::get_id();
  std::thread::id completedOn;
  long long completedFrame = -1;
  // The callback writes to locals by reference, so it has to run before the test body ends. If it
  // never ran, completedOn would match no thread and completedFrame would stay -1, failing both
  // checks below.
  request->OnCompleted([&] {
    completedOn = std::this_thread::get_id();
    completedFrame = Time::frameCount();
  });
  const long long sentFrame = Time::frameCount();
  request->SendWebRequest();
  // Even with the answer already in, it is not delivered in the frame it was sent in.
  ASSERT_TRUE(WebRequest::WaitForNetworkIdle(5s));
  EXPECT_FALSE(request->isDone());
  StepUntilDone(request);

  ASSERT_TRUE(request->isDone());
  EXPECT_EQ(completedOn, mainThread);
  EXPECT_GT(completedFrame, sentFrame);
  EXPECT_EQ(request->result(), WebRequest::Result::Success);
  EXPECT_EQ(request->error(), "");
  EXPECT_EQ(request->responseCode(), 200);
  EXPECT_EQ(request->text(), R"({"city":"Lyon"})");
  // Sent as X-Answer and asked for in lower case, so lookup in the response must ignore case too.
  EXPECT_EQ(request->GetResponseHeader("x-answer"), "42");

  const auto sent = server.requests();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, "GET");
  EXPECT_EQ(sent[0].target, "/location/ip?key=k1");
  EXPECT_EQ(sent[0].Header("X-Key"), "second");
  // Both must read empty: the bad value is neither sent cut off at the break nor split into a
  // second header.
  EXPECT_EQ(sent[0].Header("X-Bad"), "");
  EXPECT_EQ(sent[0].Header("Injected"), "");
}

TEST_F(WebRequestHttpTest, APostSendsItsBodyByteForByteUnderItsContentType) {
  LoopbackHttpServer server([](const HttpRecord& r) { return HttpReply{200, "echo:" + r.body}; });
  std::string body = "line one\r\nline two \xe2\x9c\x93";
  // The zero byte is appended on its own because a std::string built from a plain literal would
  // stop at it. Comparing whole strings below then catches a body cut at the zero.
  body.push_back('\0');
  body += "after a zero byte";
  auto request = WebRequest::Post(server.Url("/config"), body, "text/plain");
  request->SendWebRequest();
  StepUntilDone(request);

  ASSERT_EQ(request->result(), WebRequest::Result::Success) << request->error();
  EXPECT_EQ(request->text(), "echo:" + body);
  const auto sent = server.requests();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, "POST");
  EXPECT_EQ(sent[0].body, body);
  EXPECT_EQ(sent[0].Header("Content-Type"), "text/plain");
  // An Expect header would ask the server for an interim 100 reply before the body is sent, so the
  // request must go out without one.
  EXPECT_EQ(sent[0].Header("Expect"), "");
}

TEST_F(WebRequestHttpTest, AnErrorStatusIsAProtocolErrorThatKeepsTheCodeAndBody) {
  for (int status : {400, 404, 500, 503}) {
    // The handler reads status by reference. That holds because the server lives inside the loop
    // body and is gone before status moves to the next value.
    LoopbackHttpServer server([&](const HttpRecord&) { return HttpReply{status, "why"}; });
    auto request = WebRequest::Get(server.Url("/x"))->SendWebRequest();
    StepUntilDone(request);
    ASSERT_TRUE(request->isDone()) << status;
    EXPECT_EQ(request->result(), WebRequest::Result::ProtocolError) << status;
    EXPECT_EQ(request->responseCode(), status);
    EXPECT_EQ(request->error(), "HTTP " + std::to_string(status));
    EXPECT_EQ(request->text(), "why");
  }
}

TEST_F(WebRequestHttpTest, TransportFailuresAreConnectionErrorsWithAText) {
  // A port held bound but not listening: the connection is refused.
  cw::test::ClosedLoopbackPort closed;
  LoopbackHttpServer slow([](const HttpRecord&) {
    HttpReply r{200, "late"};
    r.delay = 4s;
    return r;
  });
  LoopbackHttpServer rude([](const HttpRecord&) {
    HttpReply r;
    r.hangUp = true;
    return r;
  });
  // The fragments are case-sensitive substrings of the error text, so the wording around them can
  // change freely.
  struct Case {
    std::shared_ptr<WebRequest> request;
    const char* fragment;
  } cases[] = {
      {WebRequest::Get(closed.Url("/")), "connect"},
      {WebRequest::Get(slow.Url("/")), "Timeout"},
      {WebRequest::Get(rude.Url("/")), "server"},
      {WebRequest::Get("http://host.invalid/"), "resolve"},
      // A plain HTTP server cannot complete a TLS handshake.
      {WebRequest::Get("https://127.0.0.1:" + std::to_string(rude.port()) + "/"), "SSL"},
  };
  // Index 1 is the slow server, so this ties to the order of the table above. The timeout has to
  // expire before the 4 s reply arrives, or the case would succeed.
  cases[1].request->SetTimeout(1);
  // All are sent before any is waited for, so the waits can overlap. Each step serves every
  // request, and later ones may already be done when the loop below reaches them.
  for (auto& c : cases) c.request->SendWebRequest();
  for (auto& c : cases) {
    for (int i = 0; i < 40 && !c.request->isDone(); ++i) {
      WebRequest::WaitForNetworkIdle(200ms);
      te_.Step();
    }
  }
  for (auto& c : cases) {
    SCOPED_TRACE(c.request->url());
    ASSERT_TRUE(c.request->isDone());
    EXPECT_EQ(c.request->result(), WebRequest::Result::ConnectionError);
    EXPECT_NE(c.request->error().find(c.fragment), std::string::npos) << c.request->error();
    EXPECT_TRUE(c.request->data().empty());
  }
}

TEST_F(WebRequestHttpTest, RedirectsAreFollowedOnlyToHttpAddresses) {
  LoopbackHttpServer server([&](const HttpRecord& r) {
    HttpReply reply{302, ""};
    // If this were followed, the request could succeed with the contents of a local file. The
    // refusal must read as a ConnectionError naming the scheme, not as a ProtocolError for the
    // 302.
    if (r.target == "/to-file") reply.headers.push_back({"Location", "file:///etc/hostname"});
    else if (r.target == "/to-http") reply.headers.push_back({"Location", "/final"});
    else reply = HttpReply{200, "arrived"};
    return reply;
  });
  auto toFile = WebRequest::Get(server.Url("/to-file"))->SendWebRequest();
  auto toHttp = WebRequest::Get(server.Url("/to-http"))->SendWebRequest();
  StepUntilDone(toFile);
  StepUntilDone(toHttp);
  EXPECT_EQ(toFile->result(), WebRequest::Result::ConnectionError);
  EXPECT_NE(toFile->error().find("file"), std::string::npos) << toFile->error();
  EXPECT_EQ(toHttp->result(), WebRequest::Result::Success) << toHttp->error();
  EXPECT_EQ(toHttp->text(), "arrived");
}

TEST_F(WebRequestHttpTest, ABodyOverTheCapFailsTheRequest) {
  LoopbackHttpServer server([](const HttpRecord&) {
    // One byte over the cap is the smallest body that must fail. The part already received is
    // dropped as well, so data() ends up empty.
    return HttpReply{200, std::string(WebRequest::kMaxResponseBytes + 1, 'x'), "text/plain"};
  });
  auto request = WebRequest::Get(server.Url("/big"))->SendWebRequest();
  StepUntilDone(request);
  EXPECT_EQ(request->result(), WebRequest::Result::ConnectionError);
  EXPECT_NE(request->error().find("larger than"), std::string::npos) << request->error();
  EXPECT_TRUE(request->data().empty());
}

TEST_F(WebRequestHttpTest, ARoutineAwaitsAnHttpRequest) {
  LoopbackHttpServer server([](const HttpRecord&) { return HttpReply{200, "ok"}; });
  struct Reader : Component {
    std::string got;
    // The url is taken by value so that the coroutine frame holds its own copy. The caller passes
    // a temporary, which a reference would outlive once the routine is suspended.
    Routine Read(std::string url) {
      auto request = co_await WebRequest::Get(url)->SendWebRequest();
      got = request->text();
    }
  };
  auto* reader = GameObject::Create("Reader")->AddComponent<Reader>();
  te_.Step();
  reader->StartCoroutine(reader->Read(server.Url("/r")));
  // The request is local to the routine, so progress is watched through got. This needs a reply
  // that is not empty.
  for (int i = 0; i < 50 && reader->got.empty(); ++i) {
    WebRequest::WaitForNetworkIdle(200ms);
    te_.Step();
  }
  EXPECT_EQ(reader->got, "ok");
}

// An HTTPS server with a certificate no authority signed: the request must be refused.
TEST_F(WebRequestHttpTest, AnHttpsPeerWithAnUntrustedCertificateIsRefused) {
  cw::test::TempDir dir;
  const std::string key = (dir / "key.pem").string(), cert = (dir / "cert.pem").string();
  // The alternative name matches the address the request uses, so a name mismatch is not what gets
  // the peer refused; the self-signed certificate is.
  const std::string make = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1"
                           " -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout " + key +
                           " -out " + cert + " >/dev/null 2>&1";
  if (std::system(make.c_str()) != 0) GTEST_SKIP() << "no openssl command here";
  // The server picks its own port and says which once it listens ("ACCEPT 127.0.0.1:<port>").
  int out[2];
  // O_CLOEXEC closes both pipe ends in the child at exec, while the copy made onto its stdout
  // stays open. Once the parent closes its write end too, read() reports end of file if the server
  // exits.
  ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  const char* argv[] = {"openssl", "s_server", "-accept", "127.0.0.1:0", "-cert", cert.c_str(), "-key", key.c_str(),
                        "-www", nullptr};
  pid_t server = 0;
  const int spawned = posix_spawnp(&server, "openssl", &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  ASSERT_EQ(spawned, 0);
  std::string said;
  int port = 0;
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (port == 0 && std::chrono::steady_clock::now() < deadline) {
    pollfd p{out[0], POLLIN, 0};
    // Polling in 200 ms slices lets the loop check its deadline again; a bare read() could block
    // for good on a silent server.
    if (::poll(&p, 1, 200) <= 0) continue;
    char buffer[256];
    const ssize_t n = ::read(out[0], buffer, sizeof buffer);
    if (n <= 0) break;
    said.append(buffer, static_cast<size_t>(n));
    const size_t at = said.find("ACCEPT 127.0.0.1:");
    if (at != std::string::npos && said.find('\n', at) != std::string::npos)
      port = std::atoi(said.c_str() + at + std::strlen("ACCEPT 127.0.0.1:"));
  }
  // A failed start is only noted here. An ASSERT returns from the test at once, so it has to wait
  // until the child has been killed and reaped below.
  const bool listening = port != 0;
  auto request = listening ? WebRequest::Get("https://127.0.0.1:" + std::to_string(port) + "/")->SendWebRequest() : nullptr;
  if (request) StepUntilDone(request);
  ::kill(server, SIGTERM);
  ::waitpid(server, nullptr, 0);
  ::close(out[0]);
  ASSERT_TRUE(listening) << "openssl s_server did not start: " << said;
  ASSERT_TRUE(request->isDone());
  EXPECT_EQ(request->result(), WebRequest::Result::ConnectionError);
  EXPECT_NE(request->error().find("certificate"), std::string::npos) << request->error();
}

// A plain TEST, because the engine must be destroyed halfway through, which a fixture member does
// not allow.
TEST(WebRequestHttpShutdownTest, StoppingTheEngineCancelsARunningRequest) {
  LoopbackHttpServer slow([](const HttpRecord&) {
    HttpReply r{200, "late"};
    r.delay = 3s;
    return r;
  });
  // Declared outside the block so that the request outlives the engine it was sent under and can
  // be inspected afterwards.
  std::shared_ptr<WebRequest> request;
  {
    cw::test::TestEngine te(cw::test::TestEngineOptions{.packageDir = {}, .useDataDir = false});
    request = WebRequest::Get(slow.Url("/"))->SendWebRequest();
    // Waiting for the server to receive the request makes sure the engine stops in mid-transfer,
    // during the 3 s delay, and not before anything was sent.
    ASSERT_TRUE(slow.WaitForRequests(1, 5s));
    te.Step();
  }
  // The worker has been joined; the request never completes, and a new engine starts clean.
  EXPECT_FALSE(request->isDone());
  cw::test::TestEngine next(cw::test::TestEngineOptions{.packageDir = {}, .useDataDir = false});
  LoopbackHttpServer quick([](const HttpRecord&) { return HttpReply{200, "again"}; });
  auto second = WebRequest::Get(quick.Url("/"))->SendWebRequest();
  for (int i = 0; i < 50 && !second->isDone(); ++i) {
    WebRequest::WaitForNetworkIdle(200ms);
    next.Step();
  }
  EXPECT_EQ(second->text(), "again");
  // Asked again after the new engine has run frames: the cancelled request must not be completed
  // by its successor either.
  EXPECT_FALSE(request->isDone());
}

}  // namespace
}  // namespace engine
