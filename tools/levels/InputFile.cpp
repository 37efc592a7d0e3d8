/*
 * Turns a path into checked contents: a size-limited read gives the bytes, and for a scene these
 * are parsed and then walked entry by entry. The walk stops at the first fault, and its JSON path
 * grows with each step down, so the message points at the exact value. Failures come back as a
 * false or empty result with the text in error, which the caller prints.
 */
#include "InputFile.h"

#include <system_error>

#include "platform/resources/FileContents.h"

namespace cw::levels {

namespace {

using Json = nlohmann::ordered_json;

// Integer, unsigned and floating values are separate types in the library; all of them fall to the
// default.
std::string Kind(const Json& j) {
  switch (j.type()) {
    case Json::value_t::object: return "an object";
    case Json::value_t::array: return "an array";
    case Json::value_t::string: return "a string";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::null: return "null";
    default: return "a number";
  }
}

// Returns false whatever it is given, so a check can fill error and leave in one statement. An
// empty path is the document's root and prints as "/".
bool Fail(std::string& error, const std::string& path, const std::string& expected, const Json& got) {
  error = (path.empty() ? "/" : path) + ": expected " + expected + ", got " + Kind(got);
  return false;
}

// One object entry and what it holds; the parse's depth limit bounds the recursion.
bool CheckEntry(const Json& entry, const std::string& path, std::string& error) {
  if (!entry.is_object()) return Fail(error, path, "an object entry", entry);
  // Each key is tested with contains first, because operator[] on a const object must not be given
  // a key that is absent. An absent name, components or children is accepted; only a wrong type is
  // a fault.
  if (entry.contains("name") && !entry["name"].is_string()) return Fail(error, path + "/name", "a string", entry["name"]);
  if (entry.contains("components")) {
    const Json& list = entry["components"];
    if (!list.is_array()) return Fail(error, path + "/components", "an array of components", list);
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string at = path + "/components/" + std::to_string(i);
      const Json& c = list[i];
      if (!c.is_object()) return Fail(error, at, "a component {\"type\": \"Name\", \"fields\": {...}}", c);
      if (!c.contains("type") || !c["type"].is_string())
        return Fail(error, at + "/type", "a component type name", c.contains("type") ? c["type"] : Json());
      if (c.contains("fields") && !c["fields"].is_object())
        return Fail(error, at + "/fields", "an object of fields", c["fields"]);
    }
  }
  if (entry.contains("children")) {
    const Json& list = entry["children"];
    if (!list.is_array()) return Fail(error, path + "/children", "an array of object entries", list);
    for (size_t i = 0; i < list.size(); ++i)
      if (!CheckEntry(list[i], path + "/children/" + std::to_string(i), error)) return false;
  }
  return true;
}

}  // namespace

bool InputFile::Read(const std::filesystem::path& path, std::string& out, std::string& error, std::uintmax_t maxBytes) {
  // With an error_code the test does not throw; a missing path and a directory both end as "not a
  // file".
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    error = path.string() + ": not a file";
    return false;
  }
  std::string why;
  auto bytes = engine::ReadFileContents(path, why, maxBytes);
  if (!bytes) {
    error = path.string() + ": " + why;
    return false;
  }
  out = std::move(*bytes);
  return true;
}

std::optional<Json> InputFile::ReadScene(const std::filesystem::path& path, std::string& error) {
  std::string text;
  if (!Read(path, text, error, kMaxSceneBytes)) return std::nullopt;
  std::string why;
  auto doc = engine::ParseJson(text, why);
  if (!doc) {
    error = path.string() + ": " + why;
    return std::nullopt;
  }
  // From here why collects the shape fault: Fail's and CheckEntry's return values are ignored, and
  // a non-empty why is what refuses the scene. A missing "objects" is reported as null.
  if (!doc->is_object()) {
    Fail(why, "", "a scene {\"name\": ..., \"objects\": [...]}", *doc);
  } else if (!doc->contains("objects") || !(*doc)["objects"].is_array()) {
    Fail(why, "/objects", "an array of object entries", doc->contains("objects") ? (*doc)["objects"] : Json());
  } else {
    const Json& objects = (*doc)["objects"];
    for (size_t i = 0; i < objects.size() && why.empty(); ++i) CheckEntry(objects[i], "/objects/" + std::to_string(i), why);
  }
  if (!why.empty()) {
    error = path.string() + ": " + why;
    return std::nullopt;
  }
  return doc;
}

}  // namespace cw::levels
