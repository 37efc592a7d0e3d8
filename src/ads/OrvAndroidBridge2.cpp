#include "ads/OrvAndroidBridge2.h"

#include <type_traits>

#include "ads/AdsMainThreadQueue.h"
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

// The listener among a call's arguments, if any.
const engine::AndroidJavaProxy* ProxyIn() { return nullptr; }
template <class A, class... Rest>
const engine::AndroidJavaProxy* ProxyIn(const A& a, const Rest&... rest) {
  if constexpr (std::is_convertible_v<A, const engine::AndroidJavaProxy*>) {
    return a;
  } else {
    return ProxyIn(rest...);
  }
}

}  // namespace

OrvAndroidBridge2::OrvAndroidBridge2() {
  Log::Info("orv create");
  // While the runtime starts, the class is found once it is up; the registration waits in line.
  if ((RuntimeStarting() || JavaClass()) && !_listener2) {
    _listener2 = std::make_unique<OrvSDKListener2>();
    SetListener();
  }
}

// Waiting calls go unrun: the runtime is not up and nothing can wait for it now.
OrvAndroidBridge2::~OrvAndroidBridge2() = default;

bool OrvAndroidBridge2::RuntimeStarting() { return engine::JavaRuntime::Supported() && engine::JavaRuntime::Starting(); }

void OrvAndroidBridge2::Enqueue(const engine::AndroidJavaProxy* proxy, std::function<void()> run) {
  queued_.push_back({proxy, std::move(run)});
  if (!running_) PollEachFrame();
}

// Once a frame through the ads step's queue, until the waiting calls have run.
void OrvAndroidBridge2::PollEachFrame() {
  if (pollPosted_) return;
  pollPosted_ = true;
  AdsMainThreadQueue::Post([this, alive = std::weak_ptr<int>(alive_)] {
    if (alive.expired()) return;
    pollPosted_ = false;
    if (!RunQueuedCalls()) PollEachFrame();
  });
}

bool OrvAndroidBridge2::RunQueuedCalls() {
  if (running_) return false;
  if (queued_.empty()) return true;
  if (RuntimeStarting()) return false;
  running_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{running_};
  // A call may lead to another (a listener answering at once): it joins the end and runs in turn.
  while (!queued_.empty()) {
    QueuedCall call = std::move(queued_.front());
    queued_.pop_front();
    call.run();
  }
  return true;
}

void OrvAndroidBridge2::Forget(const engine::AndroidJavaProxy* proxy) {
  if (!proxy) return;
  std::erase_if(queued_, [proxy](const QueuedCall& c) { return c.proxy == proxy; });
}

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

// The calls with an answer are the readiness queries and the user id: an SDK still starting has
// nothing ready and no user yet.
template <class R, class... Args>
R OrvAndroidBridge2::Call(const char* method, R fallback, const Args&... args) {
  if (RuntimeStarting()) return fallback;
  RunQueuedCalls();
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
  if (running_ || RuntimeStarting()) {
    Enqueue(ProxyIn(args...), [this, method, args...] { CallVoidNow(method, args...); });
    return;
  }
  RunQueuedCalls();
  CallVoidNow(method, args...);
}

template <class... Args>
void OrvAndroidBridge2::CallVoidNow(const char* method, const Args&... args) {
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
  // The cast to the base pointer matters because CallVoid deduces its argument types; the other
  // listener calls pass the same type.
  CallVoid("setProxyADListener", static_cast<engine::AndroidJavaProxy*>(_listener2.get()));
}

// Replaces the callback of the previous video. A null action clears it, which is how
// OrvWrapper::ForgetOwner uses it.
void OrvAndroidBridge2::AddAction(std::function<void(bool)> action) {
  if (_listener2) _listener2->SetAction(std::move(action));
}

void OrvAndroidBridge2::ShowInterAd() {
  Log::Info("orv showInterstitial");
  CallVoid("showInter");
}

// The listener stays the caller's property; OrvWrapper keeps it until the next load or its Reset.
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
