// ObjectRef<T>: a weak handle to an engine object. It holds the instance id, and Get() is null once
// the object is gone, so callbacks and tweens can outlive their targets safely.
#pragma once

#include <cstdint>

#include "platform/object/Object.h"

namespace engine {

template <class T>
class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(T* object) : id_(object ? object->GetInstanceID() : 0) {}  // NOLINT: implicit like a pointer

  T* Get() const {
    if (id_ == 0) return nullptr;
    // A hash lookup and a cast on every call add up (many refs are read every frame), so the
    // last answers are kept in a small table per thread until any object goes.
    const void* type = &kType;
    Object::KeptLookup& k =
        Object::keptLookups_[(static_cast<unsigned>(id_) ^ static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(type) >> 4)) %
                             Object::kKeptLookups];
    const std::uint64_t removals = Object::removals();
    if (k.id == id_ && k.type == type && k.removals == removals) return static_cast<T*>(k.found);
    T* found = dynamic_cast<T*>(Object::FindById(id_));
    if (found) k = {id_, type, removals, found};  // a miss is not kept: the object may be being made
    return found;
  }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  int id() const { return id_; }
  bool operator==(const ObjectRef& other) const { return id_ == other.id_; }

 private:
  static inline const char kType = 0;  // its address tells the kept lookups' types apart
  int id_ = 0;
};

}  // namespace engine
