// GameAnalyticsSdk: the GameAnalytics service as the game uses it. It is not on this machine,
// so this stands in for it: each call is recorded as a JSON line in events/gameanalytics.jsonl
// ("call" names it). Initialize needs the settings "gameAnalyticsGameKey" and
// "gameAnalyticsSecretKey"; the game key is recorded, the secret key never is. Events before a
// successful Initialize are dropped with a warning, as the real service drops them. Main thread only.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {

class GameAnalyticsSdk {
 public:
  using Fields = std::vector<std::pair<std::string, std::string>>;

  static void Initialize();
  static bool IsInitialized();
  // A design event with its custom fields, in order.
  static void NewDesignEvent(const std::string& eventName, const Fields& customFields = {});

  // Engine side: back to not initialised.
  static void Reset();
};

}  // namespace engine
