/*
 * Passes a component's requests on, either to its GameObject, which answers for the transform,
 * activity and pending destruction, or to the current Engine, which hears of enable changes and
 * runs the routines. Members that go through gameObject_ need an attached component, since that
 * pointer is null until GameObject::Attach fills it.
 */
#include "platform/object/Component.h"

#include "platform/app/Engine.h"
#include "platform/log/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/TypeName.h"
#include "platform/serialize/ComponentRegistry.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }

std::string Component::TypeName() const {
  // typeid(*this) gives the dynamic type, so a derived component is looked up as itself.
  if (const ComponentType* type = ComponentRegistry::Find(typeid(*this))) return type->name;
  return engine::TypeName(typeid(*this));
}

void Component::set_enabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Engine::Current().OnEnabledChanged(*this);
}

bool Component::IsDestroying() const { return destroyPending_ || gameObject_->IsDestroying(); }

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }

RoutineHandle Component::StartCoroutine(Routine routine) {
  // Tests the object's activity alone: a disabled component on an active object can still start a
  // routine.
  if (!gameObject_->activeInHierarchy()) {
    Log::Error("Coroutine couldn't be started because the game object '" + gameObject_->name() + "' is inactive!");
    return 0;
  }
  return Engine::Current().routines().Start(this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) { Engine::Current().routines().Stop(handle); }

void Component::StopAllCoroutines() { Engine::Current().routines().StopAllOf(this); }

}  // namespace engine
