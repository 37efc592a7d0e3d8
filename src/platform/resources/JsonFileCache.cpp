/*
 * Reads the file on each request but parses only when its text differs from the stored one. The
 * mutex guards the map and the counter; it is taken after the file read, so slow disks don't block
 * other callers, and held through the parse.
 */
#include "platform/resources/JsonFileCache.h"

namespace engine {

JsonFileCache::State& JsonFileCache::state() {
  static State s;
  return s;
}

std::shared_ptr<const nlohmann::ordered_json> JsonFileCache::Read(const std::filesystem::path& file, std::string& error,
                                                                  std::uintmax_t maxBytes) {
  State& s = state();
  // Normalized so that "a/./b.json" and "a/b.json" share one entry.
  const std::string key = file.lexically_normal().string();
  auto text = ReadFileContents(file, error, maxBytes);
  std::lock_guard lock(s.mutex);
  if (!text) {
    s.entries.erase(key);
    return nullptr;
  }
  if (auto it = s.entries.find(key); it != s.entries.end() && it->second.text == *text) return it->second.doc;
  auto parsed = ParseJson(*text, error);
  ++s.parses;
  if (!parsed) {
    s.entries.erase(key);
    return nullptr;
  }
  auto doc = std::make_shared<const nlohmann::ordered_json>(std::move(*parsed));
  s.entries[key] = Entry{std::move(*text), doc};
  return doc;
}

void JsonFileCache::Clear() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.entries.clear();
}

long long JsonFileCache::ParseCount() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  return s.parses;
}

}  // namespace engine
