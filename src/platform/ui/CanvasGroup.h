// CanvasGroup: fades and gates a whole interface subtree. Alphas multiply down the hierarchy;
// a group that does not block raycasts, or is not interactable, rules its subtree the same way,
// unless a group lower down ignores its parents' groups.
#pragma once

#include "platform/object/Component.h"

namespace engine {

class GameObject;

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // The effect of every enabled group on an object and its ancestors.
  struct Effect {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  static Effect EffectOn(const GameObject& go);

  // Registers "CanvasGroup" and its fields for scene and template files.
  static void Register();
};

}  // namespace engine
