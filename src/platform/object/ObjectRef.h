// ObjectRef<T>: a weak handle to an engine object. It holds the instance id, and Get() is null once
// the object is gone, so callbacks and tweens can outlive their targets safely. What it found is
// kept until some object is destroyed, so reading a handle is mostly a compare.
#pragma once

#include <cstdint>

#include "platform/object/Object.h"

namespace engine {

template <class T>
class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(T* object)  // NOLINT: implicit like a pointer
      : id_(object ? object->GetInstanceID() : 0), found_(object), foundAt_(Object::DestroyedCount()) {}

  T* Get() const {
    if (id_ == 0) return nullptr;
    if (foundAt_ != Object::DestroyedCount()) {
      found_ = dynamic_cast<T*>(Object::FindById(id_));
      foundAt_ = Object::DestroyedCount();
    }
    return found_;
  }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  int id() const { return id_; }
  bool operator==(const ObjectRef& other) const { return id_ == other.id_; }

 private:
  int id_ = 0;
  mutable T* found_ = nullptr;
  mutable std::uint64_t foundAt_ = 0;
};

}  // namespace engine
