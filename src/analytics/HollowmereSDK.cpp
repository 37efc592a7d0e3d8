/*
 * Starts the Facebook and GameAnalytics SDKs and forwards level events to them. Facebook may
 * finish starting later, in a callback, and GameAnalytics is initialised without waiting for it.
 */
#include "analytics/HollowmereSDK.h"

#include "platform/log/Log.h"
#include "platform/sdk/FacebookSdk.h"
#include "platform/sdk/GameAnalyticsSdk.h"
#include "platform/time/Time.h"

namespace cw {

using engine::FacebookSdk;

void HollowmereSDK::OnGameStart() {
  if (FacebookSdk::IsInitialized()) {
    FacebookSdk::ActivateApp();
  } else {
    // The first callback tests the state again, since being called does not prove success. The
    // second stops game time while the game is hidden and then sets the scale to 1, whatever it
    // was before.
    FacebookSdk::Init(
        [] {
          if (FacebookSdk::IsInitialized()) {
            FacebookSdk::ActivateApp();
          } else {
            engine::Log::Warning("Failed to Initialize the Facebook SDK");
          }
        },
        [](bool isGameShown) { engine::Time::set_timeScale(isGameShown ? 1.0f : 0.0f); });
  }
  engine::GameAnalyticsSdk::Initialize();
}

void HollowmereSDK::SendFb(const std::string& evt, const std::string& levelId) {
  SendGA(evt, levelId);
  FacebookSdk::LogAppEvent(evt, std::nullopt, {{"Level", levelId}});
}

void HollowmereSDK::SendGA(const std::string& evt, const std::string& levelId) {
  engine::GameAnalyticsSdk::NewDesignEvent(evt, {{"Level", levelId}});
}

}  // namespace cw
