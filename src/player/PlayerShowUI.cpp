/*
 * Places a summed number on screen and lets tweens animate it, so no per-frame update is needed
 * here. Start blanks the text and image until UpdateTextTip is called. That call turns the screen
 * point into a world position, updates the sum kept in lastTime and addCount, then restarts the
 * scale and fade tweens.
 */
#include "player/PlayerShowUI.h"

#include <string>

#include "platform/log/Log.h"
#include "platform/serialize/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "platform/tween/DOTween.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/UiTweens.h"

namespace cw {

namespace {

// Changes within this many seconds of a sum's first change join that sum.
constexpr double kSumWindow = 1.0;
constexpr float kPopFrom = 0.6f;
constexpr float kPopTime = 0.2f;
// Counted from the change itself, so it includes the pop: the fade runs from 0.5 to 0.6 s.
constexpr float kStay = 0.5f;
constexpr float kFadeTime = 0.1f;

}  // namespace

void PlayerShowUI::Register() {
  engine::ComponentRegistry::Register<PlayerShowUI>("PlayerShowUI")
      .Field("TipGo", &PlayerShowUI::TipGo)
      .Field("TipText", &PlayerShowUI::TipText)
      .Field("TipImg", &PlayerShowUI::TipImg)
      .Field("lastTime", &PlayerShowUI::lastTime)
      .Field("addCount", &PlayerShowUI::addCount);
}

void PlayerShowUI::Start() {
  if (UIText* text = TipText.Get()) text->SetEmpty();
  if (engine::Image* img = TipImg.Get()) img->SetAlpha(0);
  if (!TipGo || !TipText || !TipImg)
    engine::Log::Error("PlayerShowUI \"" + gameObject().name() + "\": TipGo, TipText and TipImg are level data; the tip lacks what is missing");
}

void PlayerShowUI::UpdateTextTip(engine::Vector3 p, int d) {
  auto* rect = GetComponent<engine::RectTransform>();
  engine::Vector3 at;
  // Leaving here keeps the sum untouched, so a change that can't be placed isn't counted later.
  if (!rect || !engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(*rect, {p.x, p.y}, nullptr, at)) return;

  const double now = engine::Time::realtimeSinceStartup();
  // Joining doesn't move lastTime: +2 at 10.0 s and +3 at 10.8 s show +5, but +1 at 11.1 s starts
  // over.
  if (now - lastTime <= kSumWindow) {
    addCount += d;
  } else {
    addCount = d;
    lastTime = static_cast<float>(now);
  }
  std::string shown = std::to_string(addCount);  // a loss brings its own minus sign
  if (addCount >= 1) shown.insert(shown.begin(), '+');

  UIText* text = TipText.Get();
  engine::Image* img = TipImg.Get();
  if (engine::GameObject* tip = TipGo.Get()) {
    engine::Transform& tr = tip->transform();
    tr.set_position(at);
    engine::DOTween::Kill(&tr);
    tr.set_localScale(engine::Vector3(kPopFrom));
    engine::DOScale(tr, engine::Vector3(1), kPopTime).SetEase(engine::Ease::OutBack);
  }
  if (text) {
    // Without this, a fade still waiting from a change 0.4 s ago would hide the new number after
    // 0.1 s.
    engine::DOTween::Kill(text);
    text->SetAlpha(1);
    text->SetNumText(shown);
    engine::DOFade(*text, 0, kFadeTime).SetDelay(kStay);
  }
  if (img) {
    engine::DOTween::Kill(img);
    img->SetAlpha(1);
    engine::DOFade(*img, 0, kFadeTime).SetDelay(kStay);
  }
}

}  // namespace cw
