// JsonFileCache: JSON files as parsed documents, kept by path with the text they were parsed
// from. Each read still reads the file; when its bytes are the ones last parsed, the parsed
// document is handed out again instead of parsing anew. A template placed eighteen times in a
// level is parsed once, and a file edited or removed between two loads is read as it is now.
// Errors are those of ReadJsonFile, word for word, and are not kept.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/resources/FileContents.h"

namespace engine {

class JsonFileCache {
 public:
  // The file's document (shared, read only), or null with `error` saying why, as ReadJsonFile.
  static std::shared_ptr<const nlohmann::ordered_json> Read(const std::filesystem::path& file, std::string& error,
                                                            std::uintmax_t maxBytes = kMaxFileBytes);
  // Forgets every document (an engine shutting down).
  static void Clear();
  // Documents parsed since start (not handed out again); for tests and benchmarks.
  static long long ParseCount();

 private:
  struct Entry {
    std::string text;
    std::shared_ptr<const nlohmann::ordered_json> doc;
  };
  struct State {
    std::mutex mutex;
    std::map<std::string, Entry, std::less<>> entries;
    long long parses = 0;
  };
  static State& state();
};

}  // namespace engine
