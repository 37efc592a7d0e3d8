// Animator: plays an AnimatorController on the bones under its object. Scene fields: "controller"
// (an asset: {"asset": "Characters/Controllers/Player"}) and "speed" (1).
//
// Every frame, in the engine's animation phase (after tweens, before LateUpdate), each enabled
// animator advances by Time::deltaTime x speed x the state's speed: transitions are tested
// (any-state ones first, then the current state's in order), the pose is sampled (cross-fades
// blend the two states' poses) and the clip events crossed are fired on the components of the
// animator's own object through Component::OnAnimationEvent. During a cross-fade both states'
// events fire, each with its own clip, weight and state info.
//
// Playback only runs forwards: a negative speed (animator or state) holds the pose.
//
// Bones are found by path when the animator binds (its first update, and Rebind()); a clip's
// events are copied at bind too, so events added to a clip take effect at the next Rebind().
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationEvent.h"
#include "platform/animation/AnimatorClipInfo.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/AnimatorStateInfo.h"
#include "platform/math/MathUtil.h"
#include "platform/object/Component.h"

namespace engine {

class AnimationClip;
class Transform;

class Animator : public Component {
 public:
  Animator();
  ~Animator() override;

  // Scene fields.
  std::shared_ptr<AnimatorController> controller;
  float speed = 1;

  const std::shared_ptr<AnimatorController>& runtimeAnimatorController() const { return controller; }
  // Replaces the controller: parameters back to their defaults, the default state from its start.
  void set_runtimeAnimatorController(std::shared_ptr<AnimatorController> c);

  // The id of a state or parameter name (FNV-1a, 32 bits).
  static int StringToHash(std::string_view name);

  // Parameters. An unknown name or id, or one of another type, logs a warning and changes nothing.
  void SetTrigger(std::string_view name);
  void SetTrigger(int id);
  void ResetTrigger(std::string_view name);
  void ResetTrigger(int id);
  void SetBool(std::string_view name, bool value);
  void SetBool(int id, bool value);
  // Also answers whether a trigger is set.
  bool GetBool(std::string_view name) const;
  bool GetBool(int id) const;
  void SetInteger(std::string_view name, int value);
  void SetInteger(int id, int value);
  int GetInteger(std::string_view name) const;
  int GetInteger(int id) const;
  void SetFloat(std::string_view name, float value);
  void SetFloat(int id, float value);
  // Moves towards value with a critically damped spring of dampTime over deltaTime seconds.
  void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
  void SetFloat(int id, float value, float dampTime, float deltaTime);
  float GetFloat(std::string_view name) const;
  float GetFloat(int id) const;
  // Whether the controller has a parameter of that name or id.
  bool HasParameter(std::string_view name) const;
  bool HasParameter(int id) const;

  // Switches to the state at once (ending any cross-fade). With the default normalizedTime a state
  // that is already playing goes on where it is and another starts from 0; a given time starts
  // the state there. Layer -1 and 0 are the base layer, the only one. An unknown state logs a
  // warning and changes nothing.
  void Play(std::string_view stateName, int layer = -1, float normalizedTime = -std::numeric_limits<float>::infinity());
  void Play(int stateNameHash, int layer = -1, float normalizedTime = -std::numeric_limits<float>::infinity());
  // Cross-fades to the state over duration seconds, as a transition would.
  void CrossFadeInFixedTime(std::string_view stateName, float duration, int layer = -1);

  // The clips of the state playing on the layer (during a cross-fade, the state being left, with
  // its weight). Empty before the first update and for other layers.
  const std::vector<AnimatorClipInfo>& GetCurrentAnimatorClipInfo(int layerIndex) const;
  // During a cross-fade, the state being faded to; else empty.
  const std::vector<AnimatorClipInfo>& GetNextAnimatorClipInfo(int layerIndex) const;
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex) const;
  AnimatorStateInfo GetNextAnimatorStateInfo(int layerIndex) const;
  bool IsInTransition(int layerIndex) const;
  int layerCount() const { return 1; }

  // Finds the bones again and takes up the clips' current events. Parameters and the playing
  // state are kept.
  void Rebind();
  // Advances by dt seconds of game time (before the animator's and the state's speed). The
  // animation phase calls this with Time::deltaTime; tests may call it directly.
  void Update(float dt);

  // Hooks.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // How many animators the animation phase advances; for tests and the benchmark.
  static int ActiveCount();

  // Registers "Animator" and its fields for scene and template files.
  static void Register();

 private:
  struct Impl;
  friend struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Animators are advanced by the animation phase, not by the Update pass.
template <>
constexpr std::uint32_t HookMaskOf<Animator>() {
  return 0;
}

}  // namespace engine
