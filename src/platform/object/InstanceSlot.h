// InstanceSlot<T>: where a manager keeps its static "the instance". It reads like a T* but holds
// a weak handle, so it reads null once the object it names has been destroyed, however that
// happened (a scene unload, DestroyImmediate, an engine shutting down), and never dangles.
#pragma once

#include "platform/object/ObjectRef.h"

namespace engine {

template <class T>
class InstanceSlot {
 public:
  constexpr InstanceSlot() = default;
  InstanceSlot(const InstanceSlot&) = delete;
  InstanceSlot& operator=(const InstanceSlot&) = delete;

  InstanceSlot& operator=(T* object) {
    ref_ = ObjectRef<T>(object);
    return *this;
  }
  // Empties the slot only while it still names `object` (a newer instance stays).
  void Release(const T* object) {
    if (object && ref_.id() == object->GetInstanceID()) ref_ = {};
  }
  // Back to the state at process start.
  void Reset() { ref_ = {}; }

  T* Get() const { return ref_.Get(); }
  operator T*() const { return Get(); }  // NOLINT: reads like the pointer it replaces
  T* operator->() const { return Get(); }

 private:
  ObjectRef<T> ref_;
};

}  // namespace engine
