// OrvAndroidBridge2: the Java calls of the ads SDK, each a static method of
// "com.orvsdk.plugin.OrvSDKProxy". A failed call (no Java runtime, class or method missing, a
// Java exception) is logged as "orv AndroidBridge not exit " with the stack trace and answers
// false, the empty text or nothing. Frame thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {
class AndroidJavaClass;
class AndroidJavaProxy;
}  // namespace engine

namespace cw {

class OrvSDKListener2;

class OrvAndroidBridge2 {
 public:
  static constexpr const char* AndroidBridge = "com.orvsdk.plugin.OrvSDKProxy";

  // Logs "orv create", finds the Java class and registers the ad listener.
  OrvAndroidBridge2();
  ~OrvAndroidBridge2();

  void SetListener();
  // The outcome callback of the rewarded video about to be shown.
  void AddAction(std::function<void(bool)> action);
  void ShowInterAd();
  void LoadNative(int w, int h, engine::AndroidJavaProxy* listener);
  void RenderNativeAd();
  void ShowNative(int x, int y);
  void DestroyNative();
  bool IsInterAdReady();
  void ShowVideoAd();
  bool IsVideoAdReady();
  void LoadBanner();
  void ShowBanner();
  void VisibleBanner();
  void GoneBanner();
  void SetOrvV4RPListener(engine::AndroidJavaProxy* listener);
  void SyncV4RPGameInfo(const std::string& jsonData);
  void trackEvent(const std::string& eventid, const std::string& paramsJSON);
  std::string GetUserId();

  OrvSDKListener2* listener() { return _listener2.get(); }

 private:
  // The class handle, found now if not yet; null (logged) when it cannot be.
  engine::AndroidJavaClass* JavaClass();
  template <class R, class... Args>
  R Call(const char* method, R fallback, const Args&... args);
  template <class... Args>
  void CallVoid(const char* method, const Args&... args);

  std::unique_ptr<engine::AndroidJavaClass> _androidJavaClass;
  std::unique_ptr<OrvSDKListener2> _listener2;
};

}  // namespace cw
