// WebRequest: the request facility. "file://" addresses read a local file; "http://" and
// "https://" go out over the network on the engine's HTTP worker thread. Either way the
// request completes on the main thread, at the request completion step of a later frame (never
// the frame it was sent in), and a routine can co_await it.
//
// HTTP: TLS peers and host names are verified; redirects are followed only to http/https
// (at most 5); a body larger than kMaxResponseBytes fails the request. A transport failure
// (DNS, refused, time-out, TLS) gives ConnectionError with curl's text; a status of 400 or more
// gives ProtocolError with "HTTP <code>" and keeps the body and code. Nothing ever blocks the
// main thread: the Engine polls each frame, and stopping the Engine cancels what is still
// running and joins the worker. Requests are made, sent and read on the main thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/routine/AsyncOperation.h"

namespace engine {

class WebRequest : public AsyncOperation, public std::enable_shared_from_this<WebRequest> {
 public:
  enum class Result { InProgress, Success, ConnectionError, ProtocolError };
  static constexpr std::size_t kMaxResponseBytes = 8u << 20;
  static constexpr int kDefaultTimeoutSeconds = 10;

  static std::shared_ptr<WebRequest> Get(std::string url);
  // A POST with `body` sent as is under the given Content-Type.
  static std::shared_ptr<WebRequest> Post(std::string url, std::string body,
                                          std::string contentType = "application/json");

  // Before sending. A header set twice keeps the last value.
  void SetRequestHeader(const std::string& name, const std::string& value);
  // Whole-request time-out in seconds (connecting included); 0 or less keeps the default.
  void SetTimeout(int seconds);

  // Queues the request; completion comes on a later frame. Sending twice sends once.
  std::shared_ptr<WebRequest> SendWebRequest();

  const std::string& url() const { return url_; }
  const std::string& method() const { return method_; }
  Result result() const { return result_; }
  // Empty on success.
  const std::string& error() const { return error_; }
  const std::vector<std::uint8_t>& data() const { return data_; }
  std::string text() const { return {data_.begin(), data_.end()}; }
  long responseCode() const { return responseCode_; }
  // A response header by name, any case; empty when absent.
  std::string GetResponseHeader(const std::string& name) const;
  // Releases the body; the request may not be used afterwards.
  void Dispose();

  // Engine side: completes the requests whose work is done.
  static void CompletePending();
  // Drops queued requests and cancels running HTTP transfers (they never complete).
  static void Reset();
  // Tests and tools: waits (blocking) until no HTTP transfer is queued or running, at most
  // `timeout`; true when idle. The finished requests still complete at the next frame.
  static bool WaitForNetworkIdle(std::chrono::milliseconds timeout);

  // Filled by the transport; not for the game.
  struct Transfer {
    std::string method, url, body;
    std::vector<std::pair<std::string, std::string>> headers;
    int timeoutSeconds = kDefaultTimeoutSeconds;
    // Out:
    bool transportFailed = false;
    std::string error;
    long responseCode = 0;
    std::vector<std::uint8_t> data;
    std::vector<std::pair<std::string, std::string>> responseHeaders;
  };

 private:
  void RunFile();
  void TakeTransfer(Transfer&& transfer);

  std::string url_;
  std::string method_ = "GET";
  std::string body_;
  std::vector<std::pair<std::string, std::string>> headers_;
  std::vector<std::pair<std::string, std::string>> responseHeaders_;
  int timeoutSeconds_ = kDefaultTimeoutSeconds;
  Result result_ = Result::InProgress;
  std::string error_;
  std::vector<std::uint8_t> data_;
  long responseCode_ = 0;
  bool sent_ = false;
};

}  // namespace engine
