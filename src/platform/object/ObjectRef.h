// ObjectRef<T>: a weak handle to an engine object. It holds the instance id, and Get() is null once
// the object is gone, so callbacks and tweens can outlive their targets safely.
#pragma once

#include "platform/object/Object.h"

namespace engine {

template <class T>
class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(T* object) : id_(object ? object->GetInstanceID() : 0) {}  // NOLINT: implicit like a pointer

  T* Get() const {
    if (id_ == 0) return nullptr;
    return dynamic_cast<T*>(Object::FindById(id_));
  }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  int id() const { return id_; }
  bool operator==(const ObjectRef& other) const { return id_ == other.id_; }

 private:
  int id_ = 0;
};

}  // namespace engine
