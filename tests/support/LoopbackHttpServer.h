// LoopbackHttpServer: a small HTTP/1.1 server on 127.0.0.1 with a port of its own, for tests
// that talk to a stand-in of a web service. It records every request and answers each with the
// handler's reply, one connection per request (the reply closes it).
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace cw::test {

struct HttpRecord {
  std::string method;
  std::string target;  // the path with its query, as sent
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  // A header by name, any case; empty when absent.
  std::string Header(const std::string& name) const;
};

struct HttpReply {
  HttpReply() = default;
  HttpReply(int status, std::string body = "", std::string contentType = "application/json")
      : status(status), body(std::move(body)), contentType(std::move(contentType)) {}

  int status = 200;
  std::string body;
  std::string contentType = "application/json";
  std::vector<std::pair<std::string, std::string>> headers;
  std::chrono::milliseconds delay{0};  // waits before answering
  bool hangUp = false;                 // closes the connection without an answer
};

class LoopbackHttpServer {
 public:
  using Handler = std::function<HttpReply(const HttpRecord&)>;

  // Without a handler every request gets 404.
  explicit LoopbackHttpServer(Handler handler = {});
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:<port>" followed by `path`.
  std::string Url(const std::string& path = "/") const;
  void SetHandler(Handler handler);
  std::vector<HttpRecord> requests() const;
  // Waits until at least `count` requests have arrived; false on time-out.
  bool WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const;

 private:
  void AcceptLoop();
  void Serve(int fd);

  int listenFd_ = -1;
  int wakeFd_[2] = {-1, -1};
  int port_ = 0;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  Handler handler_;
  std::vector<HttpRecord> records_;
  std::vector<std::thread> connections_;
  std::thread acceptor_;
  bool stopping_ = false;
};

}  // namespace cw::test
