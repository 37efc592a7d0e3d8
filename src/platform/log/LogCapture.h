// LogCapture: records every log line written while it lives. Tests read it to check
// what the game said; it also keeps the console quiet unless asked otherwise.
#pragma once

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

  const std::vector<Line>& Lines() const { return lines_; }
  // True when some line of that level equals text exactly.
  bool Has(LogLevel level, std::string_view text) const;
  // True when some line of that level contains fragment.
  bool HasFragment(LogLevel level, std::string_view fragment) const;
  int Count(LogLevel level) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<Line> lines_;
  int handle_;
  bool quietConsole_;
};

}  // namespace engine
