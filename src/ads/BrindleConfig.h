// BrindleConfig: the ads configuration packaged with the game (resource "BrindleConfig", a
// JSON object with these field names). The game reads IsUseAndroidSdk and AdsInterSpaceTime.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace cw {

struct BrindleConfig {
  bool IsUseAndroidSdk = true;
  bool IsUseIosSdk = true;
  std::string ToponAppId;
  std::string TopOnAppKey;
  std::string AdsInterId;
  std::string AdsRewardId;
  std::string AdsBannerId;
  std::int32_t AdsInterSpaceTime = 0;

  // The packaged asset. A missing asset, or one that is not a JSON object, logs an error and
  // gives none; a field of the wrong type logs an error and keeps its default.
  static std::optional<BrindleConfig> Load();
  // The same from JSON text; `source` names it in the log.
  static std::optional<BrindleConfig> Parse(const std::string& text, const std::string& source);
};

}  // namespace cw
