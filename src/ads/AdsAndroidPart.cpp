/*
 * Passes show requests to OrvWrapper and answers its notifications, with the caller's callbacks
 * waiting in the base class queues in between. AdsInit must come first, since it installs the
 * notification handlers and the interstitial interval. An interstitial passes the spacing check,
 * is counted and then shown; its start and end queues are drained by the handlers for shown,
 * failed and closed. A rewarded video skips the spacing check, and its result is handled later,
 * when the reward queue is run. Native ads take their size and position from AndroidNativeConfig.
 */
#include "ads/AdsAndroidPart.h"

#include "ads/AdsReadyEvt.h"
#include "ads/AndroidNativeConfig.h"
#include "ads/OrvWrapper.h"
#include "core/events/Events.h"
#include "platform/app/Application.h"

namespace cw {

namespace {

// Screen fractions in single precision, truncated toward zero.
std::int32_t Scaled(float screen, float fraction) { return static_cast<std::int32_t>(screen * fraction); }

}  // namespace

// The installed actions and the reward callback capture a bare this, and both were handed over
// with this part as their owner, so the tie has to be cut before the object goes.
AdsAndroidPart::~AdsAndroidPart() { OrvWrapper::ForgetOwner(this); }

// Of the arguments only the interval is used; the ids are ignored.
void AdsAndroidPart::AdsInit(const std::string&, const std::string&, const std::string&, const std::string&,
                             const std::string&, std::int32_t interTime) {
  OrvActionClass a;
  a.OnShowInterSuccess = [this] { OnShowInterSuccess(); };
  a.OnShowInterFailed = [this] { OnShowInterFailed(); };
  a.OnInterClosed = [this] { OnInterClosed(); };
  a.OnShowVideoSuccess = [this] { OnShowVideoSuccess(); };
  a.OnRequestVideoSuccess = [this] { OnRequestVideoSuccess(); };
  // The SDK initialises, loads and reports these by itself; nothing to do for them.
  a.OnInitSucess = a.OnInitFailed = a.OnBannerShowSucess = a.OnBannerShowFailed = a.OnRequestInterSuccess =
      a.OnRequestInterFailed = a.OnShowVideoFailed = a.OnRequestVideoFailed = a.OnVideoClosed = [] {};
  // The outcome of a video arrives through the callback given to showRewardVideo in ShowReward, so
  // handling it here too would count it twice.
  a.OnRewarded = [](bool) {};
  OrvWrapper::SetActions(std::move(a), this);
  curInterTime = interTime;
}

void AdsAndroidPart::AdsInit(const std::string& aid, const std::string& akey, const std::string& interId,
                             const std::string& rewardId, const std::string& bannerId, const std::string&,
                             std::int32_t interTime) {
  AdsInit(aid, akey, interId, rewardId, bannerId, interTime);
}

void AdsAndroidPart::AdsStartLoad() {
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  // On a 1080 by 1920 screen this asks for 864 by 626.
  AdsLoadNative(Scaled(w, 0.8f), static_cast<std::int32_t>(435.0f / 1334.0f * h), true);
}

void AdsAndroidPart::AdsLoadNative(std::int32_t width, std::int32_t height, bool) {
  // loadNative takes no arguments, so the size has to be in the configuration before the call.
  AndroidNativeConfig::Width = width;
  AndroidNativeConfig::Height = height;
  OrvWrapper::loadNative();
}

void AdsAndroidPart::AdsShowNative(std::int32_t, std::int32_t) {
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  // The ad is 0.8 of the width, so half of the remaining 0.2 centres it: on a 1080 by 1920 screen
  // it starts at 108, 323.
  AndroidNativeConfig::StartX = static_cast<std::int32_t>(w * 0.2f * 0.5f);
  AndroidNativeConfig::StartY = static_cast<std::int32_t>(225.0f / 1334.0f * h);
  OrvWrapper::showNative();
}

void AdsAndroidPart::AdsCloseNative() {
  OrvWrapper::destroyNative();
  // The next native ad is requested as soon as the old one is gone, so that a later show has one
  // to use.
  OrvWrapper::loadNative();
}

void AdsAndroidPart::AdsShowBanner(bool isShow) {
  if (isShow) {
    OrvWrapper::showBanner();
  } else {
    OrvWrapper::destroyBanner();
  }
}

bool AdsAndroidPart::AdsIsInterReady() {
  const bool ready = OrvWrapper::isInterReady();
  // Asking has a side effect: each call that finds no ad also requests one.
  if (!ready) OrvWrapper::requestInter();
  return ready;
}

bool AdsAndroidPart::AdsIsRewardReady() { return OrvWrapper::isRewardVideoReady(); }

void AdsAndroidPart::ShowInter(Callback playStart, Callback endCall, bool withCallbacks) {
  // A request that comes too soon never reaches the SDK and isn't counted. Its callbacks run at
  // once, start before end, so a caller waiting on them carries on: with an interval of 60 and 45
  // seconds gone, both run before this returns.
  if (GetInterSpaceTime() < static_cast<std::int64_t>(adsInterTime())) {
    if (withCallbacks) {
      if (playStart) playStart();
      if (endCall) endCall();
    }
    return;
  }
  AddPlayInterCount();
  SendAnalyticsEvent(std::string("Inter_Timer_Space"));
  SendAnalyticsEvent(std::string("Inter_Show_Start"));
  if (withCallbacks) {
    // Queued before the SDK is asked, so its notification always finds them.
    Enqueue(interStartQueue, std::move(playStart));
    Enqueue(interEndQueue, std::move(endCall));
  }
  OrvWrapper::showInter();
}

void AdsAndroidPart::AdsShowInter() { ShowInter(nullptr, nullptr, false); }

void AdsAndroidPart::AdsShowInter(AdsPlayEvtPtr playEvt) {
  lastAdsPlayEvt = playEvt;
  // Stage 0 goes out before the spacing check, so it counts requests, including those the spacing
  // then turns down.
  SendAnalyticsEvent(playEvt, 0, "");
  ShowInter(nullptr, nullptr, false);
}

void AdsAndroidPart::AdsShowInter(Callback playStart, Callback endCall, AdsPlayEvtPtr playEvt) {
  lastAdsPlayEvt = playEvt;
  SendAnalyticsEvent(playEvt, 0, "");
  ShowInter(std::move(playStart), std::move(endCall), true);
}

void AdsAndroidPart::ShowReward(ResultCallback resultCall, AdsPlayEvtPtr playEvt) {
  lastAdsPlayEvt = playEvt;
  // May run on the SDK's thread: it only queues; the work runs at the next per-frame step.
  OrvWrapper::showRewardVideo([this, resultCall = std::move(resultCall), playEvt](bool b) {
    Enqueue(rewardQueue, [this, resultCall, playEvt, b] {
      if (b) {
        // The closure uses its own playEvt because lastAdsPlayEvt may belong to a newer request by
        // the time it runs. The caller's callback comes last, after the spacing has restarted and
        // the play is counted. A video that wasn't completed leaves both unchanged.
        OnAdVideoPlayEnd(playEvt);
        AddPlayRewardCount();
        SendAnalyticsEvent(playEvt, 2, "");
      } else {
        TriggerEvent(Events::Event_AdsVideo_Close);
        SendAnalyticsEvent(playEvt, 3, "");
      }
      if (resultCall) resultCall(b);
    });
  }, this);
}

void AdsAndroidPart::AdsShowReward(ResultCallback resultCall, AdsPlayEvtPtr playEvt) {
  ShowReward(std::move(resultCall), std::move(playEvt));
}

void AdsAndroidPart::AdsShowReward(Callback playStart, ResultCallback resultCall, AdsPlayEvtPtr playEvt) {
  // Queued ahead of the show request, so that OnShowVideoSuccess finds it.
  Enqueue(rewardPlayStartQueue, std::move(playStart));
  ShowReward(std::move(resultCall), std::move(playEvt));
}

void AdsAndroidPart::AdsShowReward(AdsPlayEvtPtr playEvt) { ShowReward(nullptr, std::move(playEvt)); }

void AdsAndroidPart::OnShowInterSuccess() {
  TriggerEvent(Events::Event_Inter_Show);
  ExcuteInterStartCall();
}

void AdsAndroidPart::OnShowInterFailed() {
  // Both queues are drained even though nothing was shown, since a caller waiting for the end
  // would otherwise never continue. The stamp stays as it was, so a failure doesn't delay the next
  // attempt.
  ExcuteInterStartCall();
  ExcuteInterEndCall();
}

void AdsAndroidPart::OnInterClosed() {
  TriggerEvent(Events::Event_Inter_Close);
  // The stamp is renewed before the end callbacks run, so one that asks for another interstitial
  // already meets the new spacing.
  RefreshShowInterTime();
  ExcuteInterEndCall();
}

void AdsAndroidPart::OnShowVideoSuccess() {
  ExcuteRewardStartCall();
  TriggerEvent(Events::Event_Video_Show, lastAdsPlayEvt);
}

void AdsAndroidPart::OnRequestVideoSuccess() {
  TriggerEvent(Events::Event_AdsLoad_Sucess);
  // The placement reported is VideoNext whichever one the video was requested for.
  TriggerEvent(Events::Event_AdsReady_Result, AdsReadyEvt(AdsPosType::VideoNext, true));
}

}  // namespace cw
