#include "ads/OrvAndroidBridge2.h"

#include "ads/OrvSDKListener2.h"
#include "platform/java/AndroidJavaClass.h"
#include "platform/java/AndroidJavaProxy.h"
#include "platform/java/JavaException.h"
#include "platform/java/JavaRuntime.h"
#include "platform/log/Log.h"

namespace cw {

using engine::Log;

namespace {

void LogFailure(const engine::JavaException& e) { Log::Error(std::string("orv AndroidBridge not exit ") + e.stackTrace()); }

}  // namespace

OrvAndroidBridge2::OrvAndroidBridge2() {
  Log::Info("orv create");
  if (JavaClass() && !_listener2) {
    _listener2 = std::make_unique<OrvSDKListener2>();
    SetListener();
  }
}

OrvAndroidBridge2::~OrvAndroidBridge2() = default;

engine::AndroidJavaClass* OrvAndroidBridge2::JavaClass() {
  if (_androidJavaClass) return _androidJavaClass.get();
  // Where there is no Java at all (a web page) the SDK cannot be there: said once, as news.
  if (!engine::JavaRuntime::Supported()) {
    static bool said = false;
    if (!said) Log::Info("orv: no native ads SDK on this platform; the ads answer not ready");
    said = true;
    return nullptr;
  }
  try {
    _androidJavaClass = std::make_unique<engine::AndroidJavaClass>(AndroidBridge);
  } catch (const engine::JavaException& e) {
    LogFailure(e);
  }
  return _androidJavaClass.get();
}

template <class R, class... Args>
R OrvAndroidBridge2::Call(const char* method, R fallback, const Args&... args) {
  engine::AndroidJavaClass* cls = JavaClass();
  if (!cls) return fallback;
  try {
    return cls->CallStatic<R>(method, args...);
  } catch (const engine::JavaException& e) {
    LogFailure(e);
  }
  return fallback;
}

template <class... Args>
void OrvAndroidBridge2::CallVoid(const char* method, const Args&... args) {
  engine::AndroidJavaClass* cls = JavaClass();
  if (!cls) return;
  try {
    cls->CallStatic<void>(method, args...);
  } catch (const engine::JavaException& e) {
    LogFailure(e);
  }
}

void OrvAndroidBridge2::SetListener() {
  Log::Info("orv setlistener");
  if (!_listener2) _listener2 = std::make_unique<OrvSDKListener2>();
  CallVoid("setProxyADListener", static_cast<engine::AndroidJavaProxy*>(_listener2.get()));
}

void OrvAndroidBridge2::AddAction(std::function<void(bool)> action) {
  if (_listener2) _listener2->SetAction(std::move(action));
}

void OrvAndroidBridge2::ShowInterAd() {
  Log::Info("orv showInterstitial");
  CallVoid("showInter");
}

void OrvAndroidBridge2::LoadNative(int w, int h, engine::AndroidJavaProxy* listener) {
  Log::Info("orv loadNativeAd");
  CallVoid("loadNativeAd", w, h, listener);
}

void OrvAndroidBridge2::RenderNativeAd() {
  Log::Info("orv renderNativeAd");
  CallVoid("renderNativeAd");
}

void OrvAndroidBridge2::ShowNative(int x, int y) {
  Log::Info("orv showNativeAd");
  CallVoid("showNativeAd", x, y);
}

void OrvAndroidBridge2::DestroyNative() {
  Log::Info("orv destroyNativeAd");
  CallVoid("destroyNativeAd");
}

bool OrvAndroidBridge2::IsInterAdReady() {
  Log::Info("orv isInterAdReady");
  return Call<bool>("isInterReady", false);
}

void OrvAndroidBridge2::ShowVideoAd() {
  Log::Info("orv showVideoAd");
  CallVoid("showRewardVideo");
}

bool OrvAndroidBridge2::IsVideoAdReady() {
  Log::Info("orv isVideoAdReady");
  return Call<bool>("isRewardVideoReady", false);
}

void OrvAndroidBridge2::LoadBanner() {
  Log::Info("orv LoadBanner");
  CallVoid("loadBanner");
}

void OrvAndroidBridge2::ShowBanner() {
  Log::Info("orv showBanner");
  CallVoid("showBanner");
}

void OrvAndroidBridge2::VisibleBanner() {
  Log::Info("orv visibleBanner");
  CallVoid("visibleBanner");
}

void OrvAndroidBridge2::GoneBanner() {
  Log::Info("orv goneBanner");
  CallVoid("goneBanner");
}

void OrvAndroidBridge2::SetOrvV4RPListener(engine::AndroidJavaProxy* listener) {
  CallVoid("setOrvRPEventListener", listener);
}

void OrvAndroidBridge2::SyncV4RPGameInfo(const std::string& jsonData) {
  Log::Info("orv SyncV4RPGameInfo");
  CallVoid("syncRPGameInfo", jsonData);
}

void OrvAndroidBridge2::trackEvent(const std::string& eventid, const std::string& paramsJSON) {
  Log::Info("orv trackEvent");
  CallVoid("trackEvent", eventid, paramsJSON);
}

std::string OrvAndroidBridge2::GetUserId() {
  Log::Info("orv getUserId");
  return Call<std::string>("getUserId", std::string());
}

}  // namespace cw
