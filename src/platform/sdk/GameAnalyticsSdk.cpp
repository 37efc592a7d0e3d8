/*
 * Gates design events behind a flag that Initialize works out from two settings, and writes what
 * passes as JSON lines through EventLogFile. Both keys must be non-empty for the flag to be set.
 * Reset clears the flag together with the record that a dropped event was already warned about.
 */
#include "platform/sdk/GameAnalyticsSdk.h"

#include <nlohmann/json.hpp>

#include "platform/log/Log.h"
#include "platform/sdk/EventLogFile.h"
#include "platform/settings/Settings.h"

namespace engine {
namespace {

constexpr const char* kLog = "gameanalytics";
bool g_initialized = false;
bool g_warnedDropped = false;

}  // namespace

void GameAnalyticsSdk::Initialize() {
  const std::string gameKey = Settings::GetString("gameAnalyticsGameKey");
  // Only whether the secret is present is kept, so its text cannot reach the line built below.
  const bool hasSecret = !Settings::GetString("gameAnalyticsSecretKey").empty();
  g_initialized = !gameKey.empty() && hasSecret;
  nlohmann::ordered_json line;
  line["call"] = "Initialize";
  line["gameKey"] = gameKey;
  line["initialized"] = g_initialized;
  EventLogFile::Append(kLog, line);
  if (!g_initialized) {
    Log::Warning("GameAnalytics: the game key or secret key is missing from the settings "
                 "(gameAnalyticsGameKey, gameAnalyticsSecretKey); events are dropped");
  }
}

bool GameAnalyticsSdk::IsInitialized() { return g_initialized; }

void GameAnalyticsSdk::NewDesignEvent(const std::string& eventName, const Fields& customFields) {
  if (!g_initialized) {
    if (!g_warnedDropped) Log::Warning("GameAnalytics: not initialised; design events are dropped");
    // One warning covers later drops too, so frequent events do not flood the log; only Reset arms
    // it again.
    g_warnedDropped = true;
    return;
  }
  nlohmann::ordered_json fields = nlohmann::ordered_json::object();
  for (const auto& [k, v] : customFields) fields[k] = v;
  nlohmann::ordered_json line;
  line["call"] = "NewDesignEvent";
  line["eventName"] = eventName;
  line["customFields"] = fields;
  EventLogFile::Append(kLog, line);
}

void GameAnalyticsSdk::Reset() {
  g_initialized = false;
  g_warnedDropped = false;
}

}  // namespace engine
