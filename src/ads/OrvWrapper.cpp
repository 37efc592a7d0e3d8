/*
 * Forwards ads calls to a single bridge held in a function-local state, next to the two listeners
 * handed to Java and the callback table. Most operations are one call through Bridge(), which
 * builds the bridge on demand. Native ads add a cycle: a load's listener triggers rendering, then
 * the ready flag, or a new load on failure, with a load number deciding whether a notification
 * still counts.
 */
#include "ads/OrvWrapper.h"

#include "ads/AndroidNativeConfig.h"
#include "ads/OrvAndroidBridge2.h"
#include "ads/OrvNativeBridgeListener.h"
#include "ads/OrvV4RPEventListener.h"
#include "platform/java/JavaException.h"
#include "platform/log/Log.h"

namespace cw {

std::atomic<bool> OrvWrapper::isReward_{false};
bool OrvWrapper::isNativeReady_ = false;

namespace {

struct State {
  std::unique_ptr<OrvAndroidBridge2> bridge;
  std::unique_ptr<OrvNativeBridgeListener> nativeListener;
  std::unique_ptr<OrvV4RPEventListener> rpListener;
  OrvActionClass actions;
  const void* owner = nullptr;
  const void* actionOwner = nullptr;  // whose video outcome callback the listener holds
  int nativeLoad = 0;  // counts loads: notifications of an earlier one are stale
};

State& S() {
  static State s;
  return s;
}

}  // namespace

// A new bridge starts with an empty callback table, so anything stored in the table before this
// first call would be lost.
OrvAndroidBridge2& OrvWrapper::Bridge() {
  State& s = S();
  if (!s.bridge) {
    s.actions = OrvActionClass{};
    s.bridge = std::make_unique<OrvAndroidBridge2>();
  }
  return *s.bridge;
}

OrvActionClass& OrvWrapper::Actions() {
  Bridge();
  return S().actions;
}

void OrvWrapper::SetActions(OrvActionClass actions, const void* owner) {
  // Bridge() has to run before the table is stored; a later first call would otherwise wipe it.
  Bridge();
  S().actions = std::move(actions);
  S().owner = owner;
}

void OrvWrapper::ForgetOwner(const void* owner) {
  State& s = S();
  // Null marks "no owner" in both fields, so letting it through would match them and clear
  // callbacks nobody asked to drop.
  if (!owner) return;
  if (s.owner == owner) {
    s.actions = OrvActionClass{};
    s.owner = nullptr;
  }
  if (s.actionOwner == owner) {
    s.actionOwner = nullptr;
    // Tests the pointer instead of calling Bridge(), so an owner going away does not create a
    // bridge.
    if (s.bridge) s.bridge->AddAction(nullptr);
  }
}

bool OrvWrapper::isInterReady() { return Bridge().IsInterAdReady(); }

bool OrvWrapper::isRewardVideoReady() { return Bridge().IsVideoAdReady(); }

void OrvWrapper::showInter() { Bridge().ShowInterAd(); }

void OrvWrapper::showRewardVideo(std::function<void(bool)> doRewardAction, const void* owner) {
  OrvAndroidBridge2& bridge = Bridge();
  if (bridge.IsVideoAdReady()) {
    // The callback is in place before the video is requested, so the outcome finds it. The owner
    // is recorded only here, since the other branch keeps no callback.
    bridge.AddAction(std::move(doRewardAction));
    S().actionOwner = owner;
    bridge.ShowVideoAd();
  } else if (doRewardAction) {
    doRewardAction(false);
  }
}

void OrvWrapper::showBanner() { Bridge().ShowBanner(); }

void OrvWrapper::destroyBanner() { Bridge().GoneBanner(); }

void OrvWrapper::loadNative() {
  OrvAndroidBridge2& bridge = Bridge();
  try {
    // The old listener is detached as it goes, and what it already handed to the frame thread
    // checks the load it belongs to, so a late notification of an earlier load does nothing.
    const int load = ++S().nativeLoad;
    // A load still waiting for the Java runtime goes with its listener; its answers would be stale.
    bridge.Forget(S().nativeListener.get());
    // Each callback captures its load number by value. If load 1 fails and its retry starts load
    // 2, anything late from load 1 compares 1 with 2 and is ignored.
    S().nativeListener = std::make_unique<OrvNativeBridgeListener>(
        [load] {
          if (load == S().nativeLoad) Bridge().RenderNativeAd();
        },
        [load] {
          if (load == S().nativeLoad) isNativeReady_ = true;
        },
        [load] {
          if (load == S().nativeLoad) loadNative();
        });
    bridge.LoadNative(AndroidNativeConfig::Width, AndroidNativeConfig::Height, S().nativeListener.get());
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Cannot Find com.orvsdk.plugin.listener.OrvProxyNativeListener ") + e.what());
  }
}

void OrvWrapper::showNative() {
  try {
    if (isNativeReady_) {
      Bridge().ShowNative(AndroidNativeConfig::StartX, AndroidNativeConfig::StartY);
    } else {
      // Only starts the load; the ad appears when showNative is called again after the ready flag
      // is set.
      loadNative();
    }
  } catch (const std::exception& e) {
    engine::Log::Error(e.what());
  }
}

void OrvWrapper::destroyNative() {
  isNativeReady_ = false;
  // Makes pending notifications stale, so a late one cannot set the ready flag again after the ad
  // is destroyed.
  ++S().nativeLoad;
  Bridge().DestroyNative();
}

void OrvWrapper::reportGameEvent(const std::string& eventid, const std::string& data) { Bridge().trackEvent(eventid, data); }

void OrvWrapper::SetOrvV4RPEventListener() {
  try {
    // One listener is kept and reused by later calls; the bridge receives only a raw pointer to
    // it.
    if (!S().rpListener) S().rpListener = std::make_unique<OrvV4RPEventListener>();
    Bridge().SetOrvV4RPListener(S().rpListener.get());
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Cannot Find com.orvsdk.gameAdapter.listener.OrvRpEventListener ") + e.what());
  }
}

void OrvWrapper::SyncV4RPGameInfo(const std::string& jsonData) { Bridge().SyncV4RPGameInfo(jsonData); }

std::string OrvWrapper::GetUserId() { return Bridge().GetUserId(); }

void OrvWrapper::Reset() {
  State& s = S();
  if (s.bridge && s.bridge->queuedCalls() > 0) {
    engine::Log::Warning("orv: " + std::to_string(s.bridge->queuedCalls()) +
                         " SDK calls dropped: the Java runtime was not up before the game ended");
  }
  s.nativeListener.reset();
  s.rpListener.reset();
  s.bridge.reset();
  s.actions = OrvActionClass{};
  s.owner = nullptr;
  s.actionOwner = nullptr;
  // Counts on instead of returning to 0: a restarted count would reach 1 again and match an old
  // notification from load 1.
  ++s.nativeLoad;
  isReward_ = false;
  isNativeReady_ = false;
}

}  // namespace cw
