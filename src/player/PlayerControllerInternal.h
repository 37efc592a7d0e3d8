// What the three files of PlayerController share: scene-wide lookups and the animator parameter
// setter that knows a parameter's kind. Not for other classes.
#pragma once

#include <string_view>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/app/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

namespace cw::player_detail {

// Every T on an active object of the loaded scenes, scene by scene, in hierarchy order.
template <class T>
std::vector<T*> FindAllInScenes() {
  std::vector<T*> out;
  if (!engine::Engine::Exists()) return out;
  for (const auto& scene : engine::Engine::Current().sceneManager().loadedScenes())
    for (engine::GameObject* root : scene->GetRootGameObjects())
      for (T* found : root->GetComponentsInChildren<T>()) out.push_back(found);
  return out;
}

template <class T>
T* FindFirstInScenes() {
  if (!engine::Engine::Exists()) return nullptr;
  for (const auto& scene : engine::Engine::Current().sceneManager().loadedScenes())
    for (engine::GameObject* root : scene->GetRootGameObjects())
      if (T* found = root->GetComponentInChildren<T>()) return found;
  return nullptr;
}

// Sets an integer parameter, or, for a parameter the controller declares as a trigger, sets the
// trigger for a value other than 0 and resets it for 0.
// An animator without a controller is skipped quietly: creation has said so once.
void SetAnimatorValue(engine::Animator* animator, std::string_view name, int value);
// Sets an integer parameter; one the controller declares as a trigger is left alone. The win's
// result sets "win" = 1 this way: on the heroine's controller "win" is the trigger that sits her
// down, which only a complete stair pulls, so that a dance stays a dance.
void SetAnimatorInteger(engine::Animator* animator, std::string_view name, int value);
void SetAnimatorTrigger(engine::Animator* animator, std::string_view name);
void PlayAnimatorState(engine::Animator* animator, std::string_view state);

}  // namespace cw::player_detail
