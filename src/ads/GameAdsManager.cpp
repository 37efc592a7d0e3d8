#include "ads/GameAdsManager.h"

#include "ads/AdsAndroidPart.h"
#include "ads/AdsMainThreadQueue.h"
#include "ads/AdsReadyEvt.h"
#include "ads/BrindleSDK.h"
#include "core/events/Events.h"
#include "platform/log/Log.h"
#include "platform/serialize/ComponentRegistry.h"

namespace cw {

engine::InstanceSlot<GameAdsManager> GameAdsManager::Instance;

namespace {

void Call(const GameAdsManager::Callback& c) {
  if (c) c();
}
void Call(const GameAdsManager::ResultCallback& c, bool b) {
  if (c) c(b);
}

}  // namespace

void GameAdsManager::Awake() {
  Instance = this;
  AddEventListener(Events::Event_AskAdsReady, [this](const std::any& d) { OnAskAdsReady(d); });
  AddEventListener(Events::Event_Ads_Show, [this](const std::any& d) { OnShowAds(d); });
  AddEventListener(Events::Event_AdsShow_Banner, [this](const std::any& d) { OnShowBanner(d); });
}

void GameAdsManager::OnDestroy() {
  BaseEvent::OnDestroy();
  Instance.Release(this);
  adsPart_.reset();
}

void GameAdsManager::Update() {
  AdsMainThreadQueue::Drain();
  if (adsPart_) adsPart_->ExcuteRewardCall();
}

void GameAdsManager::OnGameAdsInit(const std::string& aid, const std::string& akey, const std::string& interId,
                                   const std::string& rewardId, const std::string& bannerId, std::int32_t interTime) {
  if (BrindleSDK::Config().IsUseAndroidSdk && !adsPart_) adsPart_ = std::make_unique<AdsAndroidPart>();
  if (!adsPart_) return;
  adsPart_->AddAnalyticsEvt(AnalyticsConfig::AnalyticsEvts());
  adsPart_->AdsInit(aid, akey, interId, rewardId, bannerId, interTime);
  adsPart_->AdsStartLoad();
}

void GameAdsManager::ShowBanner(bool isShow) {
  if (adsPart_) adsPart_->AdsShowBanner(isShow);
}

void GameAdsManager::ShowReward(ResultCallback resultCall, AdsPlayEvtPtr playEvt) {
  if (!adsPart_) {
    Call(resultCall, false);
    return;
  }
  // Not ready: the caller hears false at once, so it can move on this frame. The request still
  // goes to the part, which keeps the play event and reports the refusal the way it reports any
  // video (the analytics stage, the close event); its own false then reaches the caller again at
  // the next frame. Callers act on true only, so the repeated false does no harm.
  if (!adsPart_->AdsIsRewardReady()) Call(resultCall, false);
  adsPart_->AdsShowReward(std::move(resultCall), std::move(playEvt));
}

void GameAdsManager::ShowReward(Callback playStart, ResultCallback resultCall, AdsPlayEvtPtr playEvt) {
  if (!adsPart_) {
    Call(playStart);
    Call(resultCall, false);
    return;
  }
  if (!adsPart_->AdsIsRewardReady()) {  // as above: answer now, and still hand the request on
    Call(playStart);
    Call(resultCall, false);
  }
  adsPart_->AdsShowReward(std::move(playStart), std::move(resultCall), std::move(playEvt));
}

void GameAdsManager::ShowReward(AdsPlayEvtPtr playEvt) {
  if (adsPart_) adsPart_->AdsShowReward(std::move(playEvt));
}

bool GameAdsManager::IsRewardReady() { return adsPart_ && adsPart_->AdsIsRewardReady(); }

void GameAdsManager::ShowInter() {
  if (adsPart_) adsPart_->AdsShowInter();
}

void GameAdsManager::ShowInter(AdsPlayEvtPtr playEvt) {
  if (adsPart_) adsPart_->AdsShowInter(std::move(playEvt));
}

void GameAdsManager::ShowInter(Callback playStart, Callback endCall, AdsPlayEvtPtr playEvt) {
  if (!adsPart_) {
    Call(playStart);
    Call(endCall);
    return;
  }
  // Not ready: the caller's screen flow goes on at once. The request still goes to the part,
  // which applies the spacing and reports the show to analytics; when the SDK then fails to show,
  // the part runs the same two callbacks again, so a caller may hear each twice for one request.
  if (!adsPart_->AdsIsInterReady()) {
    Call(playStart);
    Call(endCall);
  }
  adsPart_->AdsShowInter(std::move(playStart), std::move(endCall), std::move(playEvt));
}

bool GameAdsManager::IsInterReady() { return adsPart_ && adsPart_->AdsIsInterReady(); }

void GameAdsManager::ShowNative(std::int32_t startX, std::int32_t startY) {
  if (adsPart_) adsPart_->AdsShowNative(startX, startY);
}

void GameAdsManager::CloseNative() {
  if (adsPart_) adsPart_->AdsCloseNative();
}

void GameAdsManager::LoadInter() {
  if (adsPart_) adsPart_->AdsLoadInter();
}
void GameAdsManager::LoadBanner() {
  if (adsPart_) adsPart_->AdsLoadBanner();
}
void GameAdsManager::LoadReward() {
  if (adsPart_) adsPart_->AdsLoadReward();
}
void GameAdsManager::LoadNativeBanner() {
  if (adsPart_) adsPart_->AdsLoadNativeBanner();
}
void GameAdsManager::LoadNative(std::int32_t width, std::int32_t height, bool usePixel) {
  if (adsPart_) adsPart_->AdsLoadNative(width, height, usePixel);
}

// A payload of another type is a caller's mistake: it is logged and ignored rather than thrown
// out of the event bus.
void GameAdsManager::OnAskAdsReady(const std::any& data) {
  if (!data.has_value()) return;
  const auto* pos = std::any_cast<AdsPosType>(&data);
  if (!pos) {
    engine::Log::Error("GameAdsManager: event_askadsready wants an AdsPosType payload");
    return;
  }
  bool ready = false;
  if (adsPart_) ready = *pos == AdsPosType::InterstitialLevel ? adsPart_->AdsIsInterReady() : adsPart_->AdsIsRewardReady();
  TriggerEvent(Events::Event_AdsReady_Result, AdsReadyEvt(*pos, ready));
}

void GameAdsManager::OnShowAds(const std::any& data) {
  const auto* evt = std::any_cast<AdsPlayEvtPtr>(&data);
  if (!evt || !*evt) {
    engine::Log::Error("GameAdsManager: event_ads_show wants an AdsPlayEvt payload");
    return;
  }
  if (!adsPart_) return;
  if ((*evt)->AdsType == AdsPosType::InterstitialLevel) {
    adsPart_->AdsShowInter(*evt);
  } else {
    adsPart_->AdsShowReward(*evt);
  }
}

void GameAdsManager::OnShowBanner(const std::any& data) {
  const auto* show = std::any_cast<bool>(&data);
  if (!show) {
    engine::Log::Error("GameAdsManager: event_adsshow_banner wants a bool payload");
    return;
  }
  if (adsPart_) adsPart_->AdsShowBanner(*show);
}

void GameAdsManager::Register() { engine::ComponentRegistry::Register<GameAdsManager>("GameAdsManager"); }

}  // namespace cw
