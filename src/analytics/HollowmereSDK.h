// HollowmereSDK: the publisher's level events, sent straight to the Facebook SDK (app events)
// and to GameAnalytics (design events), each with the field "Level" = the level's text.
#pragma once

#include <string>

#include "util/Format.h"

namespace cw {

class HollowmereSDK {
 public:
  // At application start: activates the Facebook app (initialising the SDK first when needed)
  // and initialises GameAnalytics.
  static void OnGameStart();

  // The score is taken for the callers' convenience and not sent.
  template <class L, class S>
  static void SendStart(const L& levelId, const S&) { SendFb("LevelStarted", ToText(levelId)); }
  template <class L, class S>
  static void SendComplete(const L& levelId, const S&) { SendFb("LevelComplete", ToText(levelId)); }
  template <class L, class S>
  static void SendFailed(const L& levelId, const S&) { SendFb("LevelFailed", ToText(levelId)); }
  template <class L, class S>
  static void SendReStart(const L& levelId, const S&) { SendFb("LevelRestart", ToText(levelId)); }

  // The GameAnalytics design event first, then the Facebook app event.
  static void SendFb(const std::string& evt, const std::string& levelId);
  static void SendGA(const std::string& evt, const std::string& levelId);
};

}  // namespace cw
