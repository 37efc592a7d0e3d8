// FacebookSdk: the Facebook app-events SDK as the game uses it. It is not on this machine, so
// this stands in for it: each call is recorded as a JSON line in events/facebook.jsonl
// ("call" names it) and nothing leaves the device. Initialising needs the setting
// "facebookAppId" (the application identity, set when the game is built); without it Init
// completes uninitialised, as the real SDK does. Main thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class FacebookSdk {
 public:
  using Parameters = std::vector<std::pair<std::string, std::string>>;

  static bool IsInitialized();
  // onInitComplete runs once initialisation has finished (at once here; check IsInitialized in
  // it). onHideGame(isGameShown) runs when the SDK covers or uncovers the game.
  static void Init(std::function<void()> onInitComplete, std::function<void(bool isGameShown)> onHideGame);
  // Marks an app activation; ignored with a warning before a successful Init.
  static void ActivateApp();
  // An app event with an optional value to sum and its parameters, in order; ignored with a
  // warning before a successful Init.
  static void LogAppEvent(const std::string& name, std::optional<float> valueToSum, const Parameters& parameters);

  // Tests: what the SDK would do when it covers (false) or uncovers (true) the game.
  static void SimulateHideGame(bool isGameShown);
  // Engine side: back to not initialised.
  static void Reset();
};

}  // namespace engine
