// UIAniCommon: a panel's data-driven entrance animation. Its entries are grouped by AniOrder; the
// groups play one after the other in ascending order (PlayForward) or descending back to their
// start values (PlayBack), the entries of a group together. A looping entry reports itself done
// at once, so a run always ends. A run asked for while one is in progress is ignored.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "core/events/GameBase.h"
#include "platform/routine/Routine.h"
#include "ui/UIAniInfo.h"

namespace cw {

class UIAniCommon : public GameBase {
 public:
  std::vector<UIAniInfo> AniGrousps;
  // Group number to the indices of its entries in AniGrousps, in list order; built on first OnInit.
  std::map<int, std::vector<int>> dics;
  bool isInAni = false;

  // First call builds the groups; every call puts the entries in their start state.
  void OnInit();
  void PlayForward(std::function<void()> endAction = {});
  void PlayBack(std::function<void()> endAction = {});

  // Runs OnInit when its object first becomes active.
  void Awake() override;
  // A run stops with its object; the next PlayForward is not refused.
  void OnDisable() override;
  void OnDestroy() override;

  static void Register();

 private:
  engine::Routine Run(bool forward, std::function<void()> endAction);
  bool built_ = false;
};

}  // namespace cw
