// OrvAndroidBridge2: the Java calls of the ads SDK, each a static method of
// "com.orvsdk.plugin.OrvSDKProxy". A failed call (no Java runtime, class or method missing, a
// Java exception) is logged as "orv AndroidBridge not exit " with the stack trace and answers
// false, the empty text or nothing. Frame thread only.
//
// While the Java runtime is still starting on its own thread, the calls that answer nothing wait
// here, in the order made (each logs its line when made), and run once it is up: before the next
// call, or at the next frame's ads step. The frame never waits for the JVM. The readiness
// queries answer as an SDK with nothing loaded yet (false; the user id empty) without waiting:
// they show nothing and change nothing, so the order of what the SDK sees is kept. Calls still
// waiting when the bridge goes (the process ends before the runtime is up) are dropped, with a
// warning that says how many.
#pragma once

#include <deque>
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

  // Calls waiting for the Java runtime.
  std::size_t queuedCalls() const { return queued_.size(); }
  // Runs the waiting calls when the runtime has finished starting; true when none are left.
  bool RunQueuedCalls();
  // Drops the waiting calls that pass `proxy`, which is about to go.
  void Forget(const engine::AndroidJavaProxy* proxy);

 private:
  struct QueuedCall {
    const engine::AndroidJavaProxy* proxy;  // the listener the call hands to Java, if any
    std::function<void()> run;
  };

  // True while calls must wait for the runtime.
  static bool RuntimeStarting();
  void Enqueue(const engine::AndroidJavaProxy* proxy, std::function<void()> run);
  void PollEachFrame();
  // The class handle, found now if not yet; null (logged) when it cannot be.
  engine::AndroidJavaClass* JavaClass();
  template <class R, class... Args>
  R Call(const char* method, R fallback, const Args&... args);
  template <class... Args>
  void CallVoid(const char* method, const Args&... args);
  template <class... Args>
  void CallVoidNow(const char* method, const Args&... args);

  std::unique_ptr<engine::AndroidJavaClass> _androidJavaClass;
  std::unique_ptr<OrvSDKListener2> _listener2;
  std::deque<QueuedCall> queued_;
  bool running_ = false;      // inside RunQueuedCalls: new calls join the end of the queue
  bool pollPosted_ = false;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // the frame poll's check on this
};

}  // namespace cw
