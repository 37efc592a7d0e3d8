// LogCapture: records every log line written while it lives. Tests read it to check
// what the game said; it also keeps the console quiet unless asked otherwise. Lines may come
// from any thread (Java callbacks log from theirs).
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log/Log.h"

namespace engine {

class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };

  explicit LogCapture(bool quietConsole = true);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // A copy: other threads may be adding lines.
  std::vector<Line> Lines() const;
  // True when some line of that level equals text exactly.
  bool Has(LogLevel level, std::string_view text) const;
  // True when some line of that level contains fragment.
  bool HasFragment(LogLevel level, std::string_view fragment) const;
  int Count(LogLevel level) const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<Line> lines_;
  int handle_;
  bool quietConsole_;
};

}  // namespace engine
