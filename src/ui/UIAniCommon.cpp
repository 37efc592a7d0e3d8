/*
 * Plays a panel's animation entries group by group in a coroutine. OnInit sorts the entry indices
 * into an ordered map, and PlayForward and PlayBack start Run, which walks that map and waits for
 * each group to report back. The isInAni flag keeps two runs from overlapping.
 */
#include "ui/UIAniCommon.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "platform/object/GameObject.h"
#include "platform/serialize/ComponentRegistry.h"
#include "platform/tween/DOTween.h"
#include "platform/ui/Graphic.h"

namespace cw {

// The groups hold indices built only once, so entries added or reordered later are not regrouped.
void UIAniCommon::OnInit() {
  if (!built_) {
    built_ = true;
    for (int i = 0; i < static_cast<int>(AniGrousps.size()); ++i) {
      AniGrousps[i].OnInit();
      dics[AniGrousps[i].AniOrder].push_back(i);
    }
    return;
  }
  for (UIAniInfo& info : AniGrousps) info.OnInit();
}

void UIAniCommon::Awake() { OnInit(); }

void UIAniCommon::PlayForward(std::function<void()> endAction) {
  // A refused call also drops its endAction, which is never called.
  if (isInAni) return;
  StartCoroutine(Run(true, std::move(endAction)));
}

void UIAniCommon::PlayBack(std::function<void()> endAction) {
  if (isInAni) return;
  StartCoroutine(Run(false, std::move(endAction)));
}

engine::Routine UIAniCommon::Run(bool forward, std::function<void()> endAction) {
  isInAni = true;
  std::vector<int> orders;
  for (const auto& [order, entries] : dics) orders.push_back(order);
  // The map yields ascending keys, so groups 0, 1, 3 play back as 3, 1, 0.
  if (!forward) std::reverse(orders.begin(), orders.end());
  for (int order : orders) {
    const std::vector<int> entries = dics[order];
    // The count is shared with the callbacks, which may outlive a run that was stopped.
    auto finished = std::make_shared<std::size_t>(0);
    for (int index : entries) {
      UIAniInfo& info = AniGrousps[index];
      auto done = [finished] { ++*finished; };
      if (forward) info.Play(done);
      else info.PlayBack(done);
    }
    while (*finished < entries.size()) co_await engine::NextFrame{};
  }
  // Cleared before endAction, so that the callback can start the next run itself.
  isInAni = false;
  if (endAction) endAction();
}

void UIAniCommon::OnDisable() {
  // Going inactive stops the run's routine: the next open may run again.
  isInAni = false;
}

void UIAniCommon::OnDestroy() {
  // The entries' tweens call back into this component's list.
  for (UIAniInfo& info : AniGrousps) {
    // Emptied before the tweens are killed, so no end callback is left to run.
    info.tweenEnd = {};
    if (engine::Transform* tr = info.AniTarget.Get()) engine::DOTween::Kill(tr);
    if (engine::Graphic* graphic = info.AniGraphic.Get()) engine::DOTween::Kill(graphic);
  }
}

void UIAniCommon::Register() {
  engine::ComponentRegistry::Register<UIAniCommon>("UIAniCommon").Field("AniGrousps", &UIAniCommon::AniGrousps);
}

}  // namespace cw
