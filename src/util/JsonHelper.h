// JsonHelper: JSON text in and out for the analytics bridge and the remote ad configuration.
// Objects keep their insertion order, because the wire formats depend on key order.
// Depends on nlohmann::ordered_json and platform/log.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace cw {

using Json = nlohmann::ordered_json;
// A text-to-text parameter map in insertion order (analytics event parameters).
using StringMap = nlohmann::ordered_map<std::string, std::string>;

class JsonHelper {
 public:
  // The JSON text of a parameter map or any value. A null value logs
  // "JsonHelper Serialize, obj is null!" and gives nothing.
  static std::optional<std::string> NetSerialize(const Json& obj);
  static std::optional<std::string> NetSerialize(const StringMap& obj);
  // The compact JSON text of a value (no white space between tokens). Null as above.
  static std::optional<std::string> Serialize(const Json& obj);
  // The top-level object of jsonStr. Empty text logs
  // "JsonHelper DerializeAsDic, jsonStr is null or empty!"; text that does not parse or whose
  // top level is not an object gives nothing without a log line.
  static std::optional<Json> DerializeAsDic(std::string_view jsonStr);
  // The text form of a JSON value as the configuration answers use it: a string as itself,
  // null as the empty text, everything else as its compact JSON text.
  static std::string ValueText(const Json& value);
};

}  // namespace cw
