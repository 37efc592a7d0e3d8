// HttpWorker: the one thread that runs the engine's HTTP transfers with libcurl, many at once.
// The main thread submits transfers and later takes the finished ones; nothing here touches
// game state. The thread starts with the first transfer and stops (cancelling whatever still
// runs) at Shutdown or process exit.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/net/WebRequest.h"

namespace engine {

class HttpWorker {
 public:
  using Id = std::uint64_t;

  static HttpWorker& Instance();
  ~HttpWorker();

  Id Submit(WebRequest::Transfer transfer);
  // The transfers finished since the last call, in the order they finished.
  std::vector<std::pair<Id, WebRequest::Transfer>> TakeFinished();
  // Cancels everything queued or running, drops the finished, and joins the thread.
  void Shutdown();
  // Waits until nothing is queued or running, at most `timeout`.
  bool WaitIdle(std::chrono::milliseconds timeout);

 private:
  HttpWorker() = default;
  void Loop();

  std::mutex mutex_;
  std::condition_variable idle_;
  std::thread thread_;
  std::deque<std::pair<Id, WebRequest::Transfer>> queued_;
  std::vector<std::pair<Id, WebRequest::Transfer>> finished_;
  int running_ = 0;
  bool stop_ = false;
  void* multi_ = nullptr;  // CURLM*, alive while the thread runs
  Id nextId_ = 1;
};

}  // namespace engine
