// Pools: the recycle bins of the current scene, one Pool per template, configured in the pool
// template "Prefab/Pool". It is made in the scene current at its first use and goes with that
// scene; the next use after a scene change makes a fresh one. A bin takes back only what it
// made; anything else returned is destroyed.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/assets/Pool.h"
#include "core/events/GameBase.h"
#include "platform/object/InstanceSlot.h"
#include "platform/math/MathUtil.h"
#include "platform/routine/Routine.h"

namespace cw {

class Pools : public GameBase {
 public:
  std::vector<Pool> recycleBinCollection;
  float cullExcessObjectsInterval = 10;

  // The live Pools, made from "Prefab/Pool" when there is none; null (logged) when it can't be.
  static Pools* Instance();
  // The live Pools, or null; never makes one (for counting what the bins hold).
  static Pools* Live();
  static engine::GameObject* Spawn(const std::string& gameObjectName, const engine::Vector3& position,
                                   const engine::Quaternion& rotation);
  static void Despawn(engine::GameObject* go);
  static void DespawnAfterDelay(engine::GameObject* go, float delayInSeconds);

  Pool* BinByName(const std::string& templateName);

  void Awake() override;
  void OnDestroy() override;

  static void Register();
  // Forgets the live Pools as at process start, for a new engine run.
  static void Reset();

 private:
  engine::Routine CullExcessObjects();
  engine::Routine DespawnLater(engine::ObjectRef<engine::GameObject> go, float delay);

  static engine::InstanceSlot<Pools> instance;
  std::map<int, Pool*> binsByTemplateId_;
  std::map<std::string, int> templateIdsByName_;
};

}  // namespace cw
