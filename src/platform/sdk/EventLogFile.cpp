/*
 * Builds one JSON line stamped with the current UTC time and adds it to the end of a file chosen
 * by name under the data folder. Append asks PathOf for the file and ends early, as a success,
 * when the path is empty. After that a failed open, write or close is logged with its cause and
 * returned as false. The file is opened and closed within each call, so no handle is shared
 * between calls.
 */
#include "platform/sdk/EventLogFile.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/app/Application.h"
#include "platform/log/Log.h"
#include "platform/resources/FileContents.h"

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
  // "time" is already in place, so it stays first; a caller's own "time" key would replace its
  // value there.
  for (auto it = line.begin(); it != line.end(); ++it) out[it.key()] = it.value();
  std::error_code ec;
  // The error is not checked here: if the folder is still absent, the open below fails and reports
  // it.
  std::filesystem::create_directories(path.parent_path(), ec);
  // Invalid UTF-8 from a caller is replaced rather than failing the whole line.
  const std::string text = out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
  // Neither the folder nor the file is written through a link planted there.
  if (std::filesystem::is_symlink(path.parent_path(), ec)) {
    Log::Error("Cannot write the event log " + path.string() + ": its folder is a symbolic link");
    return false;
  }
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  const bool written = fd >= 0 && WriteAll(fd, text);
  // Saved before close, which may set errno itself and hide why the open or write failed.
  const int why = errno;
  // A close error counts only after a good write; otherwise the earlier failure is the one
  // reported below.
  if (fd >= 0 && ::close(fd) != 0 && written) {
    Log::Error("Cannot write the event log " + path.string() + ": " + std::strerror(errno));
    return false;
  }
  if (!written) {
    Log::Error("Cannot write the event log " + path.string() + ": " +
               (why == ELOOP ? std::string("a symbolic link") : std::string(std::strerror(why))));
    return false;
  }
  return true;
}

}  // namespace engine
