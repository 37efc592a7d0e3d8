// Log lines written on other threads (the ads SDK logs from its own) while captures come and go.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "platform/log/Log.h"
#include "platform/log/LogCapture.h"

namespace engine {
namespace {

TEST(LogThreads, ACaptureRemovedOnOneThreadIsNeverCalledFromAnother) {
  LogCapture outer;  // keeps the console quiet
  std::atomic<bool> stop{false};
  std::atomic<int> written{0};
  std::thread writer([&] {
    while (!stop) {
      Log::Info("from the other thread");
      ++written;
    }
  });
  while (written == 0) std::this_thread::yield();
  for (int i = 0; i < 300; ++i) {
    auto capture = std::make_unique<LogCapture>(false);
    Log::Info("main " + std::to_string(i));
    EXPECT_TRUE(capture->Has(LogLevel::Info, "main " + std::to_string(i)));
    capture.reset();  // a line already being handed out must not reach it now
  }
  stop = true;
  writer.join();
  EXPECT_TRUE(outer.Has(LogLevel::Info, "from the other thread"));
}

}  // namespace
}  // namespace engine
