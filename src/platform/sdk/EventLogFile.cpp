#include "platform/sdk/EventLogFile.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/app/Application.h"
#include "platform/log/Log.h"

namespace engine {
namespace {

std::string UtcNow() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t t = system_clock::to_time_t(now);
  const long long ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03lldZ", tm.tm_year + 1900, tm.tm_mon + 1,
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, ms);
  return buf;
}

}  // namespace

std::filesystem::path EventLogFile::PathOf(const std::string& name) {
  const auto& data = Application::persistentDataPath();
  if (data.empty()) return {};
  return data / "events" / (name + ".jsonl");
}

bool EventLogFile::Append(const std::string& name, const nlohmann::ordered_json& line) {
  const auto path = PathOf(name);
  if (path.empty()) return true;
  nlohmann::ordered_json out;
  out["time"] = UtcNow();
  for (auto it = line.begin(); it != line.end(); ++it) out[it.key()] = it.value();
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  // Invalid UTF-8 from a caller is replaced rather than failing the whole line.
  const std::string text = out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
  std::ofstream file(path, std::ios::binary | std::ios::app);
  if (file.is_open()) file << text << std::flush;
  if (!file.is_open() || !file) {
    Log::Error("Cannot write the event log " + path.string());
    return false;
  }
  return true;
}

}  // namespace engine
