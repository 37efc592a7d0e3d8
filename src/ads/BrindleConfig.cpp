/*
 * Turns JSON text into an ads configuration in such a way that a bad field costs only that field.
 * Load fetches the packaged text and passes it to Parse, which starts from the struct's defaults
 * and overwrites a field only when its key holds a usable value. An empty result means there was
 * no JSON object at all, and the caller then has to supply the defaults itself.
 */
#include "ads/BrindleConfig.h"

#include <limits>

#include "platform/log/Log.h"
#include "platform/resources/FileContents.h"
#include "platform/resources/Resources.h"
#include "platform/resources/TextAsset.h"
#include "util/JsonHelper.h"

namespace cw {

using engine::Log;

std::optional<BrindleConfig> BrindleConfig::Load() {
  auto asset = engine::Resources::Load<engine::TextAsset>("BrindleConfig");
  if (!asset) {
    Log::Error("BrindleConfig: the ads configuration asset \"BrindleConfig\" is missing; ads use the defaults");
    return std::nullopt;
  }
  return Parse(asset->text, "BrindleConfig");
}

std::optional<BrindleConfig> BrindleConfig::Parse(const std::string& text, const std::string& source) {
  std::string error;
  const auto parsed = engine::ParseJson(text, error);
  if (!parsed || !parsed->is_object()) {
    // A text such as [1] parses but is refused here; the parser's own error is used only when
    // there is no parsed value.
    Log::Error(source + ": " + (parsed ? std::string("not a JSON object") : error) + "; ads use the defaults");
    return std::nullopt;
  }
  const Json& doc = *parsed;
  BrindleConfig c;
  auto readBool = [&](const char* key, bool& out) {
    // An absent key is not an error: the field keeps its default without a log line.
    if (!doc.contains(key)) return;
    if (doc[key].is_boolean()) out = doc[key].get<bool>();
    else Log::Error(source + ": " + key + " should be true or false");
  };
  auto readText = [&](const char* key, std::string& out) {
    if (!doc.contains(key)) return;
    if (doc[key].is_string()) out = doc[key].get<std::string>();
    else Log::Error(source + ": " + key + " should be a text");
  };
  readBool("IsUseAndroidSdk", c.IsUseAndroidSdk);
  readBool("IsUseIosSdk", c.IsUseIosSdk);
  readText("ToponAppId", c.ToponAppId);
  readText("TopOnAppKey", c.TopOnAppKey);
  readText("AdsInterId", c.AdsInterId);
  readText("AdsRewardId", c.AdsRewardId);
  readText("AdsBannerId", c.AdsBannerId);
  if (doc.contains("AdsInterSpaceTime")) {
    const Json& v = doc["AdsInterSpaceTime"];
    // The range is tested on the wide value before the cast, so 3000000000 is logged and leaves
    // the default 0 instead of being narrowed to some other number.
    if (v.is_number_integer() && v.get<long long>() >= std::numeric_limits<std::int32_t>::min() &&
        v.get<long long>() <= std::numeric_limits<std::int32_t>::max()) {
      c.AdsInterSpaceTime = static_cast<std::int32_t>(v.get<long long>());
    } else {
      Log::Error(source + ": AdsInterSpaceTime should be a whole number of seconds");
    }
  }
  return c;
}

}  // namespace cw
