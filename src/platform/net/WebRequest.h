// WebRequest: the request facility. Packaged files are read with "file://" addresses; the
// request completes at the start of the next frame, on the main thread, and a routine can
// co_await it. Other schemes are refused with an error until the network transport exists.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/routine/AsyncOperation.h"

namespace engine {

class WebRequest : public AsyncOperation, public std::enable_shared_from_this<WebRequest> {
 public:
  enum class Result { InProgress, Success, ConnectionError, ProtocolError };

  static std::shared_ptr<WebRequest> Get(std::string url);

  // Queues the request; completion comes on a later frame.
  std::shared_ptr<WebRequest> SendWebRequest();
  const std::string& url() const { return url_; }
  Result result() const { return result_; }
  // Empty on success.
  const std::string& error() const { return error_; }
  const std::vector<std::uint8_t>& data() const { return data_; }
  std::string text() const { return {data_.begin(), data_.end()}; }
  long responseCode() const { return responseCode_; }
  // Releases the body; the request may not be used afterwards.
  void Dispose();

  // Engine side: runs the queued requests.
  static void CompletePending();
  static void Reset();

 private:
  void Run();

  std::string url_;
  Result result_ = Result::InProgress;
  std::string error_;
  std::vector<std::uint8_t> data_;
  long responseCode_ = 0;
  bool sent_ = false;
};

}  // namespace engine
