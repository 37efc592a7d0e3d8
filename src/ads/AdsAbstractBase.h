// AdsAbstractBase: what every ads platform part shares: the interstitial spacing and its
// stored time stamp, the queues that carry callbacks from SDK notifications back to callers,
// and the bus events that announce ad states. The four queues share one lock, because the
// rewarded-video outcome is queued from the SDK's thread and drained on the frame thread.
#pragma once

#include <any>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

#include "ads/AdsAnalyticsPart.h"

namespace cw {

class AdsAbstractBase : public AdsAnalyticsPart {
 public:
  using Callback = std::function<void()>;
  using ResultCallback = std::function<void(bool)>;

  static constexpr const char* key_Interstitialtime = "key_Interstitialtime";

  virtual std::int32_t adsInterTime() const = 0;
  virtual void AdsInit(const std::string& aid, const std::string& akey, const std::string& interId,
                       const std::string& rewardId, const std::string& bannerId, std::int32_t interTime) = 0;
  virtual void AdsInit(const std::string& aid, const std::string& akey, const std::string& interId,
                       const std::string& rewardId, const std::string& bannerId, const std::string& nativeId,
                       std::int32_t interTime) = 0;
  virtual void AdsStartLoad() = 0;
  virtual void AdsLoadInter() = 0;
  virtual void AdsLoadReward() = 0;
  virtual void AdsLoadBanner() = 0;
  virtual void AdsLoadNative(std::int32_t width, std::int32_t height, bool usePixel) = 0;
  virtual void AdsLoadNativeBanner() = 0;
  virtual void AdsShowBanner(bool isShow) = 0;
  virtual void AdsShowReward(ResultCallback resultCall, AdsPlayEvtPtr playEvt) = 0;
  virtual void AdsShowReward(Callback playStart, ResultCallback resultCall, AdsPlayEvtPtr playEvt) = 0;
  virtual void AdsShowReward(AdsPlayEvtPtr playEvt) = 0;
  virtual void AdsShowInter() = 0;
  virtual void AdsShowInter(AdsPlayEvtPtr playEvt) = 0;
  virtual void AdsShowInter(Callback playStart, Callback endCall, AdsPlayEvtPtr playEvt) = 0;
  virtual void AdsShowNative(std::int32_t startX, std::int32_t startY) = 0;
  virtual void AdsCloseNative() = 0;
  virtual bool AdsIsInterReady() = 0;
  virtual bool AdsIsRewardReady() = 0;

  // Seconds since the last interstitial (or rewarded video watched to the end). The first
  // call on a fresh install stores now, so it gives 0.
  std::int64_t GetInterSpaceTime();
  void RefreshShowInterTime();
  bool CanShowInterstitial();

  void TriggerShowLoad(bool show);
  void TriggerShowResult(bool result);
  // Raises "event_adsvideo_end" with the play event and restarts the spacing.
  void OnAdVideoPlayEnd(const AdsPlayEvtPtr& evt);
  void TriggerEvent(const std::string& evtName, std::any data = {});

  // Runs the reward queue until it is empty; the facade calls it every frame.
  void ExcuteRewardCall();

  // Screen shape.
  float IphoneScreenVal() const;
  bool IsIphonePlusDpi() const;
  bool IsIpadScreen() const;

  AdsPlayEvtPtr lastAdsPlayEvt;

 protected:
  void ExcuteRewardStartCall();
  void ExcuteInterStartCall();
  void ExcuteInterEndCall();
  bool IsLiuHaiScreen() const;

  // Any thread.
  void Enqueue(std::deque<Callback>& queue, Callback call);

  std::deque<Callback> rewardQueue;
  std::deque<Callback> rewardPlayStartQueue;
  std::deque<Callback> interEndQueue;
  std::deque<Callback> interStartQueue;

 private:
  void Run(std::deque<Callback>& queue);
  std::mutex queueLock_;
};

}  // namespace cw
