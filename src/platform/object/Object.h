// Object: the base of everything the engine hands out by identity (scene objects, components,
// assets). Each gets an instance id that is never reused within a run, and is findable by it while
// it lives; ObjectRef builds on that so a stale handle reads as null instead of dangling.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  int GetInstanceID() const { return instanceId_; }
  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }

  // The live object with that id, or null.
  static Object* FindById(int instanceId);
  static int LiveCount();
  // Grows by one whenever an object is destroyed: what was looked up by id while it had one
  // value is still there while it keeps it.
  static std::uint64_t DestroyedCount() { return destroyedCount_; }

 private:
  int instanceId_;
  std::string name_;
  static inline std::uint64_t destroyedCount_ = 0;
};

}  // namespace engine
