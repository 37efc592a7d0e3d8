/*
 * Writes each message to stderr if the console settings allow it, then calls the registered sinks
 * one by one on the writing thread. All state sits in one LogState with two locks: one for its
 * data, one held while sinks run. Where both are held, the dispatch lock is taken first; taking
 * them the other way round could deadlock.
 */
#include "platform/log/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {
namespace {

struct SinkEntry {
  int handle;
  Log::Sink sink;
};

struct LogState {
  // Guards the data fields. It is not recursive, so it is released before a sink runs, as that
  // sink may log again.
  std::mutex mutex;
  // Held while sinks run, so that a sink removed on one thread is not still being called on
  // another; recursive because a sink may log or remove sinks itself.
  std::recursive_mutex dispatch;
  std::vector<SinkEntry> sinks;
  int nextHandle = 1;
  bool consoleEnabled = true;
  LogLevel consoleMinimum = LogLevel::Info;
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
  LogState& state = State();
  std::vector<SinkEntry> sinks;
  {
    std::lock_guard lock(state.mutex);
    // Relies on LogLevel being declared in rising severity. The minimum applies to the console
    // alone; sinks get every level.
    if (state.consoleEnabled && level >= state.consoleMinimum) {
      std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()), message.data());
    }
    if (state.sinks.empty()) return;
    sinks = state.sinks;  // a sink may add or remove sinks; call a snapshot outside the lock
  }
  std::lock_guard dispatching(state.dispatch);
  for (const SinkEntry& entry : sinks) {
    // Checked again before each call, since a sink in the snapshot may have been removed
    // meanwhile: if sink 1 removes sink 2, sink 2 misses this very message.
    bool live;
    {
      std::lock_guard lock(state.mutex);
      live = std::any_of(state.sinks.begin(), state.sinks.end(), [&](const SinkEntry& e) { return e.handle == entry.handle; });
    }
    if (live) entry.sink(level, message);
  }
}

int Log::AddSink(Sink sink) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  int handle = state.nextHandle++;
  state.sinks.push_back({handle, std::move(sink)});
  return handle;
}

// Waits for sinks running on other threads, so once it returns they no longer call this one. Don't
// call it while holding a lock that a sink needs.
void Log::RemoveSink(int handle) {
  LogState& state = State();
  std::lock_guard dispatching(state.dispatch);
  std::lock_guard lock(state.mutex);
  std::erase_if(state.sinks, [handle](const SinkEntry& e) { return e.handle == handle; });
}

void Log::SetConsoleEnabled(bool enabled) {
  std::lock_guard lock(State().mutex);
  State().consoleEnabled = enabled;
}

void Log::SetConsoleMinimumLevel(LogLevel level) {
  std::lock_guard lock(State().mutex);
  State().consoleMinimum = level;
}

}  // namespace engine
