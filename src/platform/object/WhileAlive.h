// WhileAlive: wraps a callback so that it runs only while its owner lives. Callbacks handed to
// longer-lived registries (scene notifications, static hooks, chains of handlers) capture their
// owner; wrapped, a call after the owner was destroyed is skipped instead of reaching freed memory.
// The owner is an engine Object (watched through ObjectRef) or anything holding a LifeToken.
#pragma once

#include <utility>

#include "platform/object/LifeToken.h"
#include "platform/object/Object.h"
#include "platform/object/ObjectRef.h"

namespace engine {

template <class F>
auto WhileAlive(const Object* owner, F fn) {
  return [ref = ObjectRef<Object>(const_cast<Object*>(owner)), fn = std::move(fn)](auto&&... args) mutable {
    if (ref.Get()) fn(std::forward<decltype(args)>(args)...);
  };
}

template <class F>
auto WhileAlive(const LifeToken& owner, F fn) {
  return [alive = owner.Watch(), fn = std::move(fn)](auto&&... args) mutable {
    if (!alive.expired()) fn(std::forward<decltype(args)>(args)...);
  };
}

}  // namespace engine
