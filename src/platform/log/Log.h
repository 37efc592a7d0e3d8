// Log: the engine's three-level log. Every line goes to each registered sink;
// the console sink (stderr) is on by default and can be switched off.
// Depends on nothing but the standard library.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Write(LogLevel level, std::string_view message);

  // Returns a handle for RemoveSink. Sinks are called on the writing thread.
  static int AddSink(Sink sink);
  static void RemoveSink(int handle);

  // The console sink writes "[level] message" to stderr.
  static void SetConsoleEnabled(bool enabled);
  static void SetConsoleMinimumLevel(LogLevel level);
};

}  // namespace engine
