// What the animator's files share: its per-instance state. Private to src/platform/animation.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/object/ObjectRef.h"

namespace engine {

class Transform;

struct Animator::Impl {
  using ParamType = AnimatorControllerParameterType;

  struct Channel {
    int slot;
    int bone;  // index into the clip's bones()
  };
  struct StateBinding {
    std::shared_ptr<AnimationClip> clip;
    std::vector<Channel> channels;
    std::vector<AnimationEvent> events;  // the clip's events when last bound
    double length = 0;
    bool loop = false;
    float speed = 1;
  };
  // A bone the controller's clips animate, with the two poses a cross-fade blends.
  struct Slot {
    Transform* transform = nullptr;
    Object* object = nullptr;  // the same, as the registry knows it: a gone bone is skipped
    int id = 0;
    std::uint64_t checkedAt = ~std::uint64_t{0};  // the destroy count at the last look-up
    bool alive = false;
    Vector3 position[2];
    Quaternion rotation[2];
    Vector3 scale[2];
    std::uint8_t mask[2] = {0, 0};
  };
  struct Playing {
    int state = -1;
    double time = 0;     // seconds into the state: grows for a loop, stops at the end otherwise
    double elapsed = 0;  // seconds played, unclamped: exit times of non-looping states
    bool fresh = false;  // just entered: events at its start time fire at the next advance
  };
  struct Param {
    int hash = 0;
    ParamType type = ParamType::Float;
    float f = 0;
    int i = 0;
    bool b = false;
    float velocity = 0;  // SetFloat's damping
  };

  explicit Impl(Animator& a) : self(a) {}

  Animator& self;
  const AnimatorController* bound = nullptr;
  std::shared_ptr<AnimatorController> holder;
  bool bonesBound = false;
  std::vector<Param> params;
  std::vector<StateBinding> bindings;
  std::vector<Slot> slots;
  Playing current, next;
  bool inTransition = false;
  float fadeElapsed = 0, fadeDuration = 0;
  std::vector<AnimatorClipInfo> currentInfo, nextInfo;
  int playGeneration = 0;  // bumped when the playing state is replaced from outside the update
  int bindGeneration = 0;
  bool listed = false;
  std::deque<AnimationEvent> fired;  // one record per nesting depth, reused
  int depth = 0;

  // The state machine (AnimatorStateMachine.cpp).
  std::string ObjectName() const;
  void EnsureController();
  Param* Find(int hash, std::string_view name, bool byName, ParamType type, const char* action);
  double NormLength(int state) const;
  AnimatorStateInfo StateInfo(const Playing& p) const;
  double ExitNormalized(const Playing& p) const;
  bool ConditionsHold(const AnimatorStateTransition& t) const;
  void ConsumeTriggers(const AnimatorStateTransition& t);
  bool ExitTimeReached(const AnimatorStateTransition& t, double prevN, double curN) const;
  void StartTransition(int destination, float duration);
  bool TryTransitions(double prevN);
  bool Advance(Playing& p, double step, float weight, const ObjectRef<Animator>& alive);
  void Step(float dt);

  // The pose (AnimatorPose.cpp).
  void BindBones();
  double ClipTime(const Playing& p) const;
  bool Valid(Slot& s) const;
  void SampleInto(const Playing& p, int which);
  void ApplyPose();
  void SetInfo(std::vector<AnimatorClipInfo>& info, const Playing& p, float weight);
  void RefreshClipInfo();

  // The clip events (AnimatorEvents.cpp).
  bool Dispatch(const AnimationEvent& e, const ObjectRef<Animator>& alive);
  bool FireWindow(int state, double from, double to, bool includeFrom, float weight, const ObjectRef<Animator>& alive);
};

}  // namespace engine
