// GameAdsManager: the ads facade. Callers ask it (or raise the ads bus events) for rewarded
// videos, interstitials, banners and native ads; it forwards to its platform part, which is
// made at OnGameAdsInit when the ads configuration enables the Android SDK. Without a part
// show requests fail quietly through their callbacks and readiness answers false.
// Each frame it runs the SDK work handed to the frame thread, then the reward queue.
#pragma once

#include <memory>

#include "ads/AdsAbstractBase.h"
#include "core/events/BaseEvent.h"
#include "platform/object/InstanceSlot.h"

namespace cw {

class GameAdsManager : public BaseEvent {
 public:
  using Callback = AdsAbstractBase::Callback;
  using ResultCallback = AdsAbstractBase::ResultCallback;

  // The most recently created manager; null when it has gone.
  static engine::InstanceSlot<GameAdsManager> Instance;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  void OnGameAdsInit(const std::string& aid, const std::string& akey, const std::string& interId,
                     const std::string& rewardId, const std::string& bannerId, std::int32_t interTime);

  void ShowBanner(bool isShow);
  void ShowReward(ResultCallback resultCall, AdsPlayEvtPtr playEvt);
  void ShowReward(Callback playStart, ResultCallback resultCall, AdsPlayEvtPtr playEvt);
  void ShowReward(AdsPlayEvtPtr playEvt);
  bool IsRewardReady();
  void ShowInter();
  void ShowInter(AdsPlayEvtPtr playEvt);
  void ShowInter(Callback playStart, Callback endCall, AdsPlayEvtPtr playEvt);
  bool IsInterReady();
  void ShowNative(std::int32_t startX, std::int32_t startY);
  void CloseNative();
  void LoadInter();
  void LoadBanner();
  void LoadReward();
  void LoadNativeBanner();
  void LoadNative(std::int32_t width, std::int32_t height, bool usePixel);

  AdsAbstractBase* adsPart() { return adsPart_.get(); }

  // Registers "GameAdsManager" for scene files (it has no data fields).
  static void Register();

 private:
  void OnAskAdsReady(const std::any& data);
  void OnShowAds(const std::any& data);
  void OnShowBanner(const std::any& data);

  std::unique_ptr<AdsAbstractBase> adsPart_;
};

}  // namespace cw
