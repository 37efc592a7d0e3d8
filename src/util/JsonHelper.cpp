#include "util/JsonHelper.h"

#include "platform/log/Log.h"
#include "platform/resources/FileContents.h"

namespace cw {

namespace {

// Invalid UTF-8 in a value must not throw out of a log call or a request; it is replaced.
std::string Dump(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace

std::optional<std::string> JsonHelper::NetSerialize(const Json& obj) {
  if (obj.is_null()) {
    engine::Log::Error("JsonHelper Serialize, obj is null!");
    return std::nullopt;
  }
  return Dump(obj);
}

std::optional<std::string> JsonHelper::NetSerialize(const StringMap& obj) {
  Json j = Json::object();
  for (const auto& [key, value] : obj) j[key] = value;
  return Dump(j);
}

std::optional<std::string> JsonHelper::Serialize(const Json& obj) {
  if (obj.is_null()) {
    engine::Log::Error("JsonHelper Serialize, obj is null!");
    return std::nullopt;
  }
  return Dump(obj);
}

std::optional<Json> JsonHelper::DerializeAsDic(std::string_view jsonStr) {
  if (jsonStr.empty()) {
    engine::Log::Error("JsonHelper DerializeAsDic, jsonStr is null or empty!");
    return std::nullopt;
  }
  std::string error;
  auto parsed = engine::ParseJson(jsonStr, error);
  if (!parsed) {
    // Never the text: an answer may carry ids that are settings.
    engine::Log::Warning("JsonHelper DerializeAsDic: " + error);
    return std::nullopt;
  }
  if (!parsed->is_object()) return std::nullopt;
  return parsed;
}

std::string JsonHelper::ValueText(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_null()) return {};
  return Dump(value);
}

}  // namespace cw
