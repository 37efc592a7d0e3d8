// EventLogFile: appends one JSON object per line to <data folder>/events/<name>.jsonl, so a
// tester can read what a stand-in service would have sent. Each line is written and flushed
// whole; with no data folder nothing is written.
#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class EventLogFile {
 public:
  // The file of `name` ("facebook") under the current data folder; empty when there is none.
  static std::filesystem::path PathOf(const std::string& name);
  // Adds "time" (UTC, ISO 8601 with milliseconds) in front of the object's keys and appends it.
  // Returns false, with an error line, when the file cannot be written.
  static bool Append(const std::string& name, const nlohmann::ordered_json& line);
};

}  // namespace engine
