/*
 * Registers a sink that appends each line to a vector, and answers queries by scanning that vector
 * under the same mutex.
 */
#include "platform/log/LogCapture.h"

namespace engine {

LogCapture::LogCapture(bool quietConsole) : quietConsole_(quietConsole) {
  // The text is copied because the view is only good during the call.
  handle_ = Log::AddSink([this](LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    lines_.push_back({level, std::string(text)});
  });
  if (quietConsole_) Log::SetConsoleEnabled(false);
}

LogCapture::~LogCapture() {
  // Comes first: it waits for a call in progress on another thread, so none is using mutex_ or
  // lines_ when they are destroyed.
  Log::RemoveSink(handle_);
  if (quietConsole_) Log::SetConsoleEnabled(true);
}

std::vector<LogCapture::Line> LogCapture::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

bool LogCapture::Has(LogLevel level, std::string_view text) const {
  std::lock_guard lock(mutex_);
  for (const Line& line : lines_)
    if (line.level == level && line.text == text) return true;
  return false;
}

// An empty fragment matches the first line of that level.
bool LogCapture::HasFragment(LogLevel level, std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  for (const Line& line : lines_)
    if (line.level == level && line.text.find(fragment) != std::string::npos) return true;
  return false;
}

int LogCapture::Count(LogLevel level) const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (const Line& line : lines_) n += line.level == level ? 1 : 0;
  return n;
}

}  // namespace engine
