// OrvWrapper: one operation per ads SDK feature over the one OrvAndroidBridge2, which is made on
// first use; the table of notification callbacks; the native-ad state. Frame thread only,
// except IsReward, which the SDK's thread sets.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "ads/OrvActionClass.h"

namespace cw {

class OrvAndroidBridge2;
class OrvNativeBridgeListener;
class OrvV4RPEventListener;

class OrvWrapper {
 public:
  static bool isInterReady();
  static bool isRewardVideoReady();
  static void showInter();
  // Shows the video when one is ready, with doRewardAction as its outcome callback; otherwise
  // calls doRewardAction(false) at once. `owner` is whose callback it is (see ForgetOwner).
  static void showRewardVideo(std::function<void(bool)> doRewardAction, const void* owner = nullptr);
  static void showBanner();
  // Hides the banner (it is not destroyed).
  static void destroyBanner();
  // Starts loading a native ad of AndroidNativeConfig's size with a new listener.
  static void loadNative();
  // Shows the native ad when ready; otherwise starts a new load.
  static void showNative();
  static void destroyNative();
  static void reportGameEvent(const std::string& eventid, const std::string& data);
  static void SetOrvV4RPEventListener();
  static void SyncV4RPGameInfo(const std::string& jsonData);
  static std::string GetUserId();
  static void requestInter() {}
  static void requestRewardVideo() {}
  static void initSDK() {}
  static void exitGame() {}

  static bool IsReward() { return isReward_.load(); }
  static void SetIsReward(bool value) { isReward_.store(value); }
  static bool IsNativeReady() { return isNativeReady_; }

  // The notification callbacks. `owner` is whoever filled them; ForgetOwner(owner) empties
  // them (and the video outcome callback) when it goes, so no callback outlives its target.
  static OrvActionClass& Actions();
  static void SetActions(OrvActionClass actions, const void* owner);
  static void ForgetOwner(const void* owner);

  // The bridge, made on first use.
  static OrvAndroidBridge2& Bridge();
  // Drops the bridge and all state (tests).
  static void Reset();

 private:
  static std::atomic<bool> isReward_;
  static bool isNativeReady_;
};

}  // namespace cw
