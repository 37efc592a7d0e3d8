// AdsAndroidPart: the ads platform part over the native ads SDK (through OrvWrapper). It applies
// the interstitial spacing, reports ad stages, and turns SDK notifications into the callers'
// callbacks and bus events. The rewarded-video outcome always reaches the caller through the
// reward queue, at the facade's next per-frame step.
#pragma once

#include "ads/AdsAbstractBase.h"

namespace cw {

class AdsAndroidPart : public AdsAbstractBase {
 public:
  AdsAndroidPart() = default;
  ~AdsAndroidPart() override;

  std::int32_t adsInterTime() const override { return curInterTime; }
  void AdsInit(const std::string& aid, const std::string& akey, const std::string& interId, const std::string& rewardId,
               const std::string& bannerId, std::int32_t interTime) override;
  void AdsInit(const std::string& aid, const std::string& akey, const std::string& interId, const std::string& rewardId,
               const std::string& bannerId, const std::string& nativeId, std::int32_t interTime) override;
  // Loads a native ad 0.8 of the screen wide and 435/1334 of it high.
  void AdsStartLoad() override;
  void AdsLoadInter() override {}
  void AdsLoadReward() override {}
  void AdsLoadBanner() override {}
  void AdsLoadNative(std::int32_t width, std::int32_t height, bool usePixel) override;
  void AdsLoadNativeBanner() override {}
  void AdsShowBanner(bool isShow) override;
  void AdsShowReward(ResultCallback resultCall, AdsPlayEvtPtr playEvt) override;
  void AdsShowReward(Callback playStart, ResultCallback resultCall, AdsPlayEvtPtr playEvt) override;
  void AdsShowReward(AdsPlayEvtPtr playEvt) override;
  void AdsShowInter() override;
  void AdsShowInter(AdsPlayEvtPtr playEvt) override;
  void AdsShowInter(Callback playStart, Callback endCall, AdsPlayEvtPtr playEvt) override;
  // Places the ad at a tenth of the screen width and 225/1334 of its height, whatever is asked.
  void AdsShowNative(std::int32_t startX, std::int32_t startY) override;
  void AdsCloseNative() override;
  bool AdsIsInterReady() override;
  bool AdsIsRewardReady() override;

  // Notification handlers, reached through OrvWrapper's callback slots.
  void OnShowInterSuccess();
  void OnShowInterFailed();
  void OnInterClosed();
  void OnShowVideoSuccess();
  void OnRequestVideoSuccess();

  std::int32_t curInterTime = 0;

 private:
  // The spacing check and the show of the three forms; the callbacks are queued when given.
  void ShowInter(Callback playStart, Callback endCall, bool withCallbacks);
  void ShowReward(ResultCallback resultCall, AdsPlayEvtPtr playEvt);
};

}  // namespace cw
