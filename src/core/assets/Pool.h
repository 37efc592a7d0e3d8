// Pool: one recycle bin of ready-made copies of a template. Objects are taken from a last-in-
// first-out stock and put back instead of being created and destroyed each time.
#pragma once

#include <cfloat>
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

#include "platform/object/ObjectRef.h"
#include "platform/resources/Prefab.h"
#include "platform/serialize/FieldCodec.h"

namespace engine {
class GameObject;
}

namespace cw {

class Pools;

class Pool {
 public:
  using Callback = std::function<void(engine::GameObject*)>;

  Callback OnSpawnedEvent;
  Callback OnDespawnedEvent;
  std::shared_ptr<engine::Prefab> Prefab;
  int InstancesToPreallocate = 5;
  int InstancesToAllocateIfEmpty = 1;  // at least 1 is used
  bool ImposeHardLimit = false;
  int HardLimit = 5;
  bool CullExcessPrefabs = false;
  int InstancesToMaintainInPool = 5;
  float CullInterval = 10;
  bool AutomaticallyRecycleParticleSystems = false;
  bool PersistBetweenScenes = false;

  void Initialize(Pools& owner);
  // An inactive object, or null when the hard limit is reached or nothing can be made.
  engine::GameObject* Spawn();
  void Despawn(engine::GameObject* go);
  void CullExcessObjects();
  void ClearBin(bool shouldDestroyAllManagedObjects);

  void AddOnSpawned(Callback callback);
  void AddOnDespawned(Callback callback);
  void RemoveOnSpawned() { OnSpawnedEvent = nullptr; }
  void RemoveOnDespawned() { OnDespawnedEvent = nullptr; }

  // Whether this bin made the object (a return from elsewhere is not taken in).
  bool Made(const engine::GameObject* go) const;
  int StockCount() const { return static_cast<int>(stock_.size()); }
  int SpawnedCount() const { return spawnedCount_; }

  static void Describe(engine::FieldList<Pool>& fields);

 private:
  void AllocateObjects(int count);

  Pools* owner_ = nullptr;
  std::vector<engine::ObjectRef<engine::GameObject>> stock_;
  double lastCullTime_ = -FLT_MAX;
  int spawnedCount_ = 0;
  std::unordered_set<int> made_;  // instance ids of what AllocateObjects made
};

}  // namespace cw
