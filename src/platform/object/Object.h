// Object: the base of everything the engine hands out by identity (scene objects, components,
// assets). Each gets an instance id that is never reused within a run, and is findable by it while
// it lives; ObjectRef builds on that so a stale handle reads as null instead of dangling.
#pragma once

#include <atomic>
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
  // Counts the times objects went or began to go (ForgetLookups): a lookup kept from an earlier
  // count may name an object that is gone, or half gone.
  static std::uint64_t removals() { return removals_.load(std::memory_order_relaxed); }
  // Called before objects are destroyed, so no kept lookup outlives the start of a destructor.
  static void ForgetLookups() { removals_.fetch_add(1, std::memory_order_relaxed); }

 private:
  int instanceId_;
  std::string name_;
  static inline std::atomic<std::uint64_t> removals_{0};

 public:
  // ObjectRef's kept lookups: one small table per thread, shared by every type of reference.
  struct KeptLookup {  // zero at the start of each thread
    int id;
    const void* type;
    std::uint64_t removals;
    void* found;
  };
  static constexpr unsigned kKeptLookups = 256;
  static inline thread_local KeptLookup keptLookups_[kKeptLookups];
};

}  // namespace engine
