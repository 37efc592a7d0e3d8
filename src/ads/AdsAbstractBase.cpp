/*
 * Measures the time since the last interstitial from a stamp kept in the preferences as whole UTC
 * seconds, so the spacing carries over from one run to the next. The ad-end handler rewrites the
 * stamp, and the check compares its age with the interval the derived class supplies. Callbacks
 * wait in queues that one shared drain loop empties. The remaining methods raise bus events and
 * classify the screen by its density and shape.
 */
#include "ads/AdsAbstractBase.h"

#include <charconv>
#include <cmath>

#include "core/events/EventManager.h"
#include "core/events/Events.h"
#include "core/events/GameEvent.h"
#include "platform/app/Application.h"
#include "platform/device/SystemInfo.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/time/Clock.h"

namespace cw {

using engine::PlayerPrefs;

namespace {

std::int64_t NowSeconds() { return std::llround(engine::Clock::UtcNowSeconds()); }

bool Within(double value, double target, double d) { return std::fabs(value - target) <= d; }

}  // namespace

std::int64_t AdsAbstractBase::GetInterSpaceTime() {
  const std::int64_t now = NowSeconds();
  if (!PlayerPrefs::HasKey(key_Interstitialtime)) PlayerPrefs::SetString(key_Interstitialtime, std::to_string(now));
  const std::string text = PlayerPrefs::GetString(key_Interstitialtime);
  std::int64_t stored = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), stored);
  // from_chars stops at the first character it can't use, so the end check is what rejects text
  // such as "12x". A rejected stamp counts as 0, which makes the result the whole clock value and
  // so longer than any ordinary interval.
  if (ec != std::errc() || end != text.data() + text.size()) stored = 0;
  return now - stored;
}

void AdsAbstractBase::RefreshShowInterTime() { PlayerPrefs::SetString(key_Interstitialtime, std::to_string(NowSeconds())); }

bool AdsAbstractBase::CanShowInterstitial() {
  // A gap equal to the interval is enough: with an interval of 30, 29 seconds gives false and 30
  // gives true.
  return GetInterSpaceTime() >= static_cast<std::int64_t>(adsInterTime());
}

void AdsAbstractBase::TriggerShowLoad(bool show) { TriggerEvent(Events::Event_Loading_Show, show); }

void AdsAbstractBase::TriggerShowResult(bool result) { TriggerEvent(Events::Event_AdsShow_Result, result); }

void AdsAbstractBase::OnAdVideoPlayEnd(const AdsPlayEvtPtr& evt) {
  TriggerEvent(Events::Event_AdsVideo_End, evt);
  RefreshShowInterTime();
}

void AdsAbstractBase::TriggerEvent(const std::string& evtName, std::any data) {
  EventManager::TriggerEvent(GameEvent(evtName, std::move(data)));
}

void AdsAbstractBase::Enqueue(std::deque<Callback>& queue, Callback call) {
  std::lock_guard lock(queueLock_);
  queue.push_back(std::move(call));
}

// One callback at a time is taken under the lock and run outside it, so a callback may queue
// more work (it runs in the same pass) and the SDK thread is never held up by game code.
void AdsAbstractBase::Run(std::deque<Callback>& queue) {
  for (;;) {
    Callback call;
    {
      std::lock_guard lock(queueLock_);
      if (queue.empty()) return;
      call = std::move(queue.front());
      queue.pop_front();
    }
    // Show requests may queue an empty callback, and calling an empty std::function throws, so
    // those are dropped here.
    if (call) call();
  }
}

void AdsAbstractBase::ExcuteRewardCall() { Run(rewardQueue); }
void AdsAbstractBase::ExcuteRewardStartCall() { Run(rewardPlayStartQueue); }
void AdsAbstractBase::ExcuteInterStartCall() { Run(interStartQueue); }
void AdsAbstractBase::ExcuteInterEndCall() { Run(interEndQueue); }

float AdsAbstractBase::IphoneScreenVal() const {
  const float dpi = engine::SystemInfo::screenDpi();
  // This density needs its own test before the last return: 400 gives 2.58, 326 gives 2.0 and 458
  // gives 3.0.
  if (Within(dpi, 401, 2)) return 2.58f;
  if (dpi <= 326) return 2.0f;
  return 3.0f;
}

bool AdsAbstractBase::IsIphonePlusDpi() const { return Within(engine::SystemInfo::screenDpi(), 401, 2); }

bool AdsAbstractBase::IsIpadScreen() const {
  const float ratio = static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
  // Ratios from about 1.23 to 1.43 pass, so 1024 by 768 does and 1920 by 1080 does not.
  return Within(ratio, 4.0 / 3.0, 0.1);
}

bool AdsAbstractBase::IsLiuHaiScreen() const {
  const engine::SafeArea a = engine::SystemInfo::safeArea();
  const bool fullWidth = Within(a.width - a.x, engine::Screen::width(), 1);
  const bool fullHeight = Within(a.height - a.y, engine::Screen::height(), 1);
  return !(fullWidth && fullHeight);
}

}  // namespace cw
