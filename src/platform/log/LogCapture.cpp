#include "platform/log/LogCapture.h"

namespace engine {

LogCapture::LogCapture(bool quietConsole) : quietConsole_(quietConsole) {
  handle_ = Log::AddSink([this](LogLevel level, std::string_view text) { lines_.push_back({level, std::string(text)}); });
  if (quietConsole_) Log::SetConsoleEnabled(false);
}

LogCapture::~LogCapture() {
  Log::RemoveSink(handle_);
  if (quietConsole_) Log::SetConsoleEnabled(true);
}

bool LogCapture::Has(LogLevel level, std::string_view text) const {
  for (const Line& line : lines_)
    if (line.level == level && line.text == text) return true;
  return false;
}

bool LogCapture::HasFragment(LogLevel level, std::string_view fragment) const {
  for (const Line& line : lines_)
    if (line.level == level && line.text.find(fragment) != std::string::npos) return true;
  return false;
}

int LogCapture::Count(LogLevel level) const {
  int n = 0;
  for (const Line& line : lines_) n += line.level == level ? 1 : 0;
  return n;
}

}  // namespace engine
