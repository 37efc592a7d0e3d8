// WebRequest over HTTP against a loopback server: what goes out, what comes back, on which
// thread and frame it arrives, and how every kind of failure reads.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "platform/net/WebRequest.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/routine/Routine.h"
#include "platform/time/Time.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestEngine.h"

namespace engine {
namespace {

using cw::test::HttpRecord;
using cw::test::HttpReply;
using cw::test::LoopbackHttpServer;
using namespace std::chrono_literals;

// Sends requests through WebRequest, mostly to loopback servers, and checks both ends: what the
// server recorded and what the request reports. Transfers run on a worker thread, but a finished
// answer is delivered only when the engine steps a frame, so the tests alternate
// WaitForNetworkIdle with Step until isDone() turns true. An HTTP error status keeps its code and
// body, while a failed transfer reads as ConnectionError with a describing text. The waiting loops
// are bounded, so a request that never finishes fails a check and does not hang the run.
class WebRequestHttpTest : public ::testing::Test {
 protected:
  // Steps frames until the request is done (the network is waited for between frames).
  void StepUntilDone(const std::shared_ptr<WebRequest>& request) {
    // At most 50 rounds of up to 200 ms, so about ten seconds of waiting before the caller's own
    // checks report an unfinished request.
    for (int i = 0; i < 50 && !request->isDone(); ++i) {
      WebRequest::WaitForNetworkIdle(200ms);
      te_.Step();
    }
  }

  // These tests run the engine without a package or a data folder.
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
  // Registered before sending. The callback stores its thread and frame so they can be compared
  // with the sender's below.
  request->OnCompleted([&] {
    completedOn = std::this_thread::get_id();
    completedFrame = Time::frameCount();
  });
  const long long sentFrame = Time::frameCount();
  request->SendWebRequest();
  // Even with the answer already in, it is not delivered in the frame it was sent in.
  ASSERT_TRUE(WebRequest::WaitForNetworkIdle(5s));
  // The network is idle, so the answer has arrived, yet no frame has been stepped. This separates
  // receiving an answer from delivering it.
  EXPECT_FALSE(request->isDone());
  StepUntilDone(request);

  ASSERT_TRUE(request->isDone());
  EXPECT_EQ(completedOn, mainThread);
  EXPECT_GT(completedFrame, sentFrame);
  EXPECT_EQ(request->result(), WebRequest::Result::Success);
  EXPECT_EQ(request->error(), "");
  EXPECT_EQ(request->responseCode(), 200);
  EXPECT_EQ(request->text(), R"({"city":"Lyon"})");
  // The server sent the name as X-Answer, so the lookup has to ignore case.
  EXPECT_EQ(request->GetResponseHeader("x-answer"), "42");

  const auto sent = server.requests();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, "GET");
  EXPECT_EQ(sent[0].target, "/location/ip?key=k1");
  EXPECT_EQ(sent[0].Header("X-Key"), "second");
  // The whole header is dropped, not cut at the line break: neither X-Bad nor the line after the
  // break reaches the server.
  EXPECT_EQ(sent[0].Header("X-Bad"), "");
  EXPECT_EQ(sent[0].Header("Injected"), "");
}

TEST_F(WebRequestHttpTest, APostSendsItsBodyByteForByteUnderItsContentType) {
  LoopbackHttpServer server([](const HttpRecord& r) { return HttpReply{200, "echo:" + r.body}; });
  std::string body = "line one\r\nline two \xe2\x9c\x93";
  // Appended on its own because a zero byte inside a literal would end the text when it is
  // converted to std::string.
  body.push_back('\0');
  body += "after a zero byte";
  auto request = WebRequest::Post(server.Url("/config"), body, "text/plain");
  request->SendWebRequest();
  StepUntilDone(request);

  ASSERT_EQ(request->result(), WebRequest::Result::Success) << request->error();
  // The echo covers both directions: a body cut at the zero byte on the way out or back would lose
  // "after a zero byte".
  EXPECT_EQ(request->text(), "echo:" + body);
  const auto sent = server.requests();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, "POST");
  EXPECT_EQ(sent[0].body, body);
  EXPECT_EQ(sent[0].Header("Content-Type"), "text/plain");
  // With an Expect: 100-continue header a client may hold the body back until the server sends an
  // interim reply, so none must be sent.
  EXPECT_EQ(sent[0].Header("Expect"), "");
}

TEST_F(WebRequestHttpTest, AnErrorStatusIsAProtocolErrorThatKeepsTheCodeAndBody) {
  for (int status : {400, 404, 500, 503}) {
    // The handler captures `status` by reference, which holds because the server is destroyed
    // within the same loop pass.
    LoopbackHttpServer server([&](const HttpRecord&) { return HttpReply{status, "why"}; });
    auto request = WebRequest::Get(server.Url("/x"))->SendWebRequest();
    StepUntilDone(request);
    ASSERT_TRUE(request->isDone()) << status;
    EXPECT_EQ(request->result(), WebRequest::Result::ProtocolError) << status;
    EXPECT_EQ(request->responseCode(), status);
    EXPECT_EQ(request->error(), "HTTP " + std::to_string(status));
    // The body of an error reply stays readable, unlike that of a failed transfer.
    EXPECT_EQ(request->text(), "why");
  }
}

TEST_F(WebRequestHttpTest, TransportFailuresAreConnectionErrorsWithAText) {
  // A port that was just free: nothing listens there any more.
  int closedPort;
  {
    // The server picks a free port and gives it up at the end of this block, leaving a port number
    // that should refuse connections.
    LoopbackHttpServer gone;
    closedPort = gone.port();
  }
  LoopbackHttpServer slow([](const HttpRecord&) {
    HttpReply r{200, "late"};
    // Well beyond the one-second timeout set below, so the timeout strikes first.
    r.delay = 4s;
    return r;
  });
  LoopbackHttpServer rude([](const HttpRecord&) {
    HttpReply r;
    // The server drops the connection without a reply, so there is no status code to report.
    r.hangUp = true;
    return r;
  });
  // Each case pairs a request with a piece of text its error must contain, so one kind of failure
  // cannot pass for another. The .invalid domain is reserved and never resolves, which makes the
  // name lookup fail without depending on a real host.
  struct Case {
    std::shared_ptr<WebRequest> request;
    const char* fragment;
  } cases[] = {
      {WebRequest::Get("http://127.0.0.1:" + std::to_string(closedPort) + "/"), "connect"},
      {WebRequest::Get(slow.Url("/")), "Timeout"},
      {WebRequest::Get(rude.Url("/")), "server"},
      {WebRequest::Get("http://host.invalid/"), "resolve"},
      // A plain HTTP server cannot complete a TLS handshake.
      {WebRequest::Get("https://127.0.0.1:" + std::to_string(rude.port()) + "/"), "SSL"},
  };
  // Index 1 is the request to the slow server.
  cases[1].request->SetTimeout(1);
  // All are sent before the first wait, so they run side by side and the slow case does not hold
  // up the others.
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
    // No body is exposed after a failed transfer.
    EXPECT_TRUE(c.request->data().empty());
  }
}

TEST_F(WebRequestHttpTest, RedirectsAreFollowedOnlyToHttpAddresses) {
  LoopbackHttpServer server([&](const HttpRecord& r) {
    // A redirect by default; the handler adds a Location for the two known paths and replaces the
    // whole reply for other targets, which is how /final answers 200.
    HttpReply reply{302, ""};
    // Following this would read a file from the local disk on a server's say-so.
    if (r.target == "/to-file") reply.headers.push_back({"Location", "file:///etc/hostname"});
    else if (r.target == "/to-http") reply.headers.push_back({"Location", "/final"});
    else reply = HttpReply{200, "arrived"};
    return reply;
  });
  auto toFile = WebRequest::Get(server.Url("/to-file"))->SendWebRequest();
  auto toHttp = WebRequest::Get(server.Url("/to-http"))->SendWebRequest();
  StepUntilDone(toFile);
  StepUntilDone(toHttp);
  // The server did answer with 302, but the refused redirect counts as a failed transfer, not as a
  // ProtocolError.
  EXPECT_EQ(toFile->result(), WebRequest::Result::ConnectionError);
  EXPECT_NE(toFile->error().find("file"), std::string::npos) << toFile->error();
  EXPECT_EQ(toHttp->result(), WebRequest::Result::Success) << toHttp->error();
  EXPECT_EQ(toHttp->text(), "arrived");
}

TEST_F(WebRequestHttpTest, ABodyOverTheCapFailsTheRequest) {
  LoopbackHttpServer server([](const HttpRecord&) {
    // One byte over the limit, the smallest body that must be refused.
    return HttpReply{200, std::string(WebRequest::kMaxResponseBytes + 1, 'x'), "text/plain"};
  });
  auto request = WebRequest::Get(server.Url("/big"))->SendWebRequest();
  StepUntilDone(request);
  EXPECT_EQ(request->result(), WebRequest::Result::ConnectionError);
  EXPECT_NE(request->error().find("larger than"), std::string::npos) << request->error();
  // What was received before the limit was hit is discarded, so a caller cannot mistake a cut body
  // for a whole one.
  EXPECT_TRUE(request->data().empty());
}

TEST_F(WebRequestHttpTest, ARoutineAwaitsAnHttpRequest) {
  LoopbackHttpServer server([](const HttpRecord&) { return HttpReply{200, "ok"}; });
  struct Reader : Component {
    std::string got;
    // `url` is taken by value so that it is copied into the coroutine's frame. The caller passes a
    // temporary, and a reference to it would dangle once the routine has suspended.
    Routine Read(std::string url) {
      // Suspends until the request is done and then yields the request itself, so the result can
      // be read on the next line.
      auto request = co_await WebRequest::Get(url)->SendWebRequest();
      got = request->text();
    }
  };
  auto* reader = GameObject::Create("Reader")->AddComponent<Reader>();
  te_.Step();
  reader->StartCoroutine(reader->Read(server.Url("/r")));
  // The request is local to the routine, so the loop watches the text that the routine stores when
  // it resumes.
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
  const std::string make = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1"
                           " -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout " + key +
                           " -out " + cert + " >/dev/null 2>&1";
  if (std::system(make.c_str()) != 0) GTEST_SKIP() << "no openssl command here";
  int port;
  {
    // The probe finds a free port and releases it at the end of the block, so that openssl can
    // bind it.
    LoopbackHttpServer probe;  // a port that is free now
    port = probe.port();
  }
  const std::string accept = "127.0.0.1:" + std::to_string(port);
  // The array points into `accept`, `cert` and `key`, which must stay alive until the spawn, and
  // it must end with a null pointer.
  const char* argv[] = {"openssl", "s_server", "-accept", accept.c_str(), "-cert", cert.c_str(), "-key", key.c_str(),
                        "-www", "-quiet", nullptr};
  pid_t server = 0;
  // Between a successful spawn and the kill below there is no ASSERT: an early return would leave
  // the child process running.
  ASSERT_EQ(posix_spawnp(&server, "openssl", nullptr, nullptr, const_cast<char**>(argv), environ), 0);
  // Wait until it listens.
  bool listening = false;
  // Tries up to 100 times with 20 ms between attempts, about two seconds in all. Each attempt uses
  // a new socket, since one whose connect failed cannot be relied on for another try.
  for (int i = 0; i < 100 && !listening; ++i) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    listening = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    if (!listening) std::this_thread::sleep_for(20ms);
  }
  // If the server never came up the request stays null, so the code still reaches the kill and
  // waitpid before the assertion reports it.
  auto request = listening ? WebRequest::Get("https://127.0.0.1:" + std::to_string(port) + "/")->SendWebRequest() : nullptr;
  if (request) StepUntilDone(request);
  ::kill(server, SIGTERM);
  ::waitpid(server, nullptr, 0);
  ASSERT_TRUE(listening) << "openssl s_server did not start";
  ASSERT_TRUE(request->isDone());
  EXPECT_EQ(request->result(), WebRequest::Result::ConnectionError);
  // The text has to name the certificate; a refused connection or a timeout would also be a
  // ConnectionError.
  EXPECT_NE(request->error().find("certificate"), std::string::npos) << request->error();
}

TEST(WebRequestHttpShutdownTest, StoppingTheEngineCancelsARunningRequest) {
  LoopbackHttpServer slow([](const HttpRecord&) {
    HttpReply r{200, "late"};
    // Long enough for the request to be still running when the engine is destroyed.
    r.delay = 3s;
    return r;
  });
  // Declared outside the engine's block so that the request can be inspected after the engine has
  // gone.
  std::shared_ptr<WebRequest> request;
  {
    cw::test::TestEngine te(cw::test::TestEngineOptions{.packageDir = {}, .useDataDir = false});
    request = WebRequest::Get(slow.Url("/"))->SendWebRequest();
    // Makes sure the transfer has reached the server; otherwise the engine might stop before the
    // request had really started.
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
  // Checked again after the second engine has stepped frames, since a leftover completion from the
  // first could only have been delivered there.
  EXPECT_FALSE(request->isDone());
}

}  // namespace
}  // namespace engine
