/*
 * Climbs from an object to the top of the hierarchy, multiplying clamped alphas and and-ing flags;
 * with no enabled group the result is opaque, interactable and blocking.
 */
#include "platform/ui/CanvasGroup.h"

#include <algorithm>

#include "platform/object/GameObject.h"
#include "platform/serialize/ComponentRegistry.h"

namespace engine {

CanvasGroup::Effect CanvasGroup::EffectOn(const GameObject& go) {
  Effect e;
  for (const GameObject* g = &go; g; g = g->ParentObject()) {
    bool stop = false;
    for (CanvasGroup* group : g->GetComponents<CanvasGroup>()) {
      if (!group->enabled()) continue;
      e.alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
      e.interactable = e.interactable && group->interactable;
      e.blocksRaycasts = e.blocksRaycasts && group->blocksRaycasts;
      stop = stop || group->ignoreParentGroups;
    }
    // Checked after all groups of this object are counted: alpha 0.5 here with ignoreParentGroups,
    // under a group of 0.4, gives 0.5 and not 0.2.
    if (stop) break;
  }
  return e;
}

void CanvasGroup::Register() {
  ComponentRegistry::Register<CanvasGroup>("CanvasGroup")
      .Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

}  // namespace engine
