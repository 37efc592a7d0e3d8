// Component: behaviour attached to a GameObject. The engine calls its hooks in this order:
// Awake (when added, or when its object first becomes active), OnEnable, Start (once, before
// the first frame after creation), FixedUpdate (every physics step), Update (every frame),
// LateUpdate (after every frame), trigger enter/exit, OnDisable, OnDestroy, and the application
// pause and quit notifications. Destruction is deferred to the end of the frame.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/object/Object.h"
#include "platform/routine/Routine.h"

namespace engine {

class Collider;
class GameObject;
struct AnimationEvent;
class Transform;
struct ComponentType;

// Which per-frame hooks a component type overrides; only those are called every frame.
enum HookBits : std::uint32_t {
  kHookUpdate = 1u << 0,
  kHookLateUpdate = 1u << 1,
  kHookFixedUpdate = 1u << 2,
};

class Component : public Object {
 public:
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  // The registered type name ("Transform", "Pools", ...), or the C++ name when unregistered.
  std::string TypeName() const;

  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled);
  bool isActiveAndEnabled() const;
  // Destroy() was called on this component, its object or an ancestor of it; it goes at the end
  // of the frame.
  bool IsDestroying() const;

  template <class T>
  T* GetComponent() const;

  // Routines run on this component: the first step runs now, the rest after each frame's
  // Update. They stop when the component is destroyed or its object is deactivated.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle handle);
  void StopAllCoroutines();

  // Hooks. Public so the engine's lists can call them; the game never calls them itself.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnTriggerExit(Collider& other) {}
  // An animation event of an Animator on this object. Returns true when this component has a
  // receiver called event.functionName (and handled it).
  virtual bool OnAnimationEvent(const AnimationEvent& event) { return false; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationQuit() {}

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class Engine;

  GameObject* gameObject_ = nullptr;
  std::uint32_t hooks_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool startQueued_ = false;
  bool started_ = false;
  bool destroyPending_ = false;
};

template <class T>
constexpr std::uint32_t HookMaskOf() {
  std::uint32_t mask = 0;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) mask |= kHookUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) mask |= kHookLateUpdate;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) mask |= kHookFixedUpdate;
  return mask;
}

}  // namespace engine

#include "platform/object/GameObject.h"
