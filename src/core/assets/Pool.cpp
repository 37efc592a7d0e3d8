/*
 * Hands out copies of a template and takes them back into a stock used as a stack. Initialize must
 * run first: it sets the owner under whose transform copies are made, then fills the stock. Spawn
 * pops from the back and allocates when the stock is empty, Despawn pushes back, and spawnedCount_
 * follows both for the hard limit. The ids in made_ stay while an object is out, so it can still
 * be matched to its bin.
 */
#include "core/assets/Pool.h"

#include <algorithm>

#include "core/assets/Pools.h"
#include "platform/log/Log.h"
#include "platform/object/GameObject.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/time/Time.h"

namespace cw {

namespace {

// Objects a bin makes or keeps: the coin burst's holds 24; each is a whole copy of its template.
constexpr int kMaxCount = 1000;

}  // namespace

void Pool::Describe(engine::FieldList<Pool>& f) {
  f.Add("Prefab", &Pool::Prefab)
      .Add("InstancesToPreallocate", &Pool::InstancesToPreallocate, 0, kMaxCount)
      .Add("InstancesToAllocateIfEmpty", &Pool::InstancesToAllocateIfEmpty, 0, kMaxCount)
      .Add("ImposeHardLimit", &Pool::ImposeHardLimit)
      .Add("HardLimit", &Pool::HardLimit, 0, kMaxCount)
      .Add("CullExcessPrefabs", &Pool::CullExcessPrefabs)
      .Add("InstancesToMaintainInPool", &Pool::InstancesToMaintainInPool, 0, kMaxCount)
      .Add("CullInterval", &Pool::CullInterval)
      .Add("AutomaticallyRecycleParticleSystems", &Pool::AutomaticallyRecycleParticleSystems)
      .Add("PersistBetweenScenes", &Pool::PersistBetweenScenes);
}

void Pool::Initialize(Pools& owner) {
  owner_ = &owner;
  // A negative count would convert to a huge size and make reserve throw, hence the floor at 0.
  stock_.reserve(std::max(0, InstancesToPreallocate));
  AllocateObjects(InstancesToPreallocate);
}

void Pool::AllocateObjects(int count) {
  if (!owner_ || !Prefab) return;
  // With a limit of 5 and 3 in stock, a request for 4 becomes 2; zero or less skips the loop.
  if (ImposeHardLimit && StockCount() + count > HardLimit) count = HardLimit - StockCount();
  for (int i = 0; i < count; ++i) {
    engine::GameObject* go = engine::GameObject::Instantiate(*Prefab, &owner_->transform());
    if (!go) return;
    go->set_name(Prefab->name());  // Despawn finds the bin by this name
    go->SetActive(false);
    made_.insert(go->GetInstanceID());
    stock_.push_back(go);
  }
}

bool Pool::Made(const engine::GameObject* go) const { return go && made_.contains(go->GetInstanceID()); }

engine::GameObject* Pool::Spawn() {
  engine::GameObject* go = nullptr;
  while (!ImposeHardLimit || spawnedCount_ < HardLimit) {
    if (!stock_.empty()) {
      engine::GameObject* top = stock_.back().Get();
      // The id comes from the reference, since a destroyed object can no longer be asked for it.
      const int id = stock_.back().id();
      stock_.pop_back();
      if (!top || top->IsDestroying()) {  // destroyed behind the pool's back
        made_.erase(id);
        continue;
      }
      ++spawnedCount_;
      go = top;
      break;
    }
    // New copies only enter the stock; the next pass of the loop pops one and counts it.
    AllocateObjects(std::max(1, InstancesToAllocateIfEmpty));
    if (stock_.empty()) return nullptr;  // the template gives nothing
  }
  if (!go) return nullptr;
  if (OnSpawnedEvent) OnSpawnedEvent(go);
  if (AutomaticallyRecycleParticleSystems) {
    if (const auto* effect = go->GetComponent<engine::ParticleSystem>()) {
      // A particle emitted as the duration ends still lives its lifetime: 2 plus 1.5 gives a delay
      // of 3.5.
      Pools::DespawnAfterDelay(go, effect->duration + effect->startLifetime);
    } else {
      engine::Log::Error("Pool \"" + go->name() +
                         "\": automatic recycling is on but the object has no particle effect to time it by");
    }
  }
  return go;
}

void Pool::Despawn(engine::GameObject* go) {
  if (!go) return;
  // Returned twice (say by hand and by a delayed return): one stock entry, or two callers
  // would later be handed the same object.
  if (std::find(stock_.begin(), stock_.end(), engine::ObjectRef<engine::GameObject>(go)) != stock_.end()) return;
  go->SetActive(false);
  // An object that ClearBin dropped without destroying may come back with no counted spawn; the
  // floor stops the count going negative.
  spawnedCount_ = std::max(0, spawnedCount_ - 1);
  stock_.push_back(go);
  if (OnDespawnedEvent) OnDespawnedEvent(go);
}

void Pool::CullExcessObjects() {
  if (!CullExcessPrefabs || StockCount() <= InstancesToMaintainInPool) return;
  const double now = engine::Time::time();
  // lastCullTime_ starts at -FLT_MAX, so the first check passes; with an interval of 10, a cull at
  // 30 blocks others through 40.
  if (!(now > lastCullTime_ + CullInterval)) return;
  lastCullTime_ = now;
  for (int counter = InstancesToMaintainInPool; counter <= StockCount(); ++counter) {
    engine::GameObject* go = stock_.back().Get();
    made_.erase(stock_.back().id());
    stock_.pop_back();
    if (go) engine::GameObject::Destroy(go);
  }
}

void Pool::ClearBin(bool shouldDestroyAllManagedObjects) {
  while (!stock_.empty()) {
    engine::GameObject* go = stock_.back().Get();
    // Objects that are not destroyed keep their ids, so Made still recognises them.
    if (shouldDestroyAllManagedObjects) made_.erase(stock_.back().id());
    stock_.pop_back();
    if (go && shouldDestroyAllManagedObjects) engine::GameObject::Destroy(go);
  }
}

namespace {
// Callbacks add up, as handlers of an event do: the earlier ones run first.
void Chain(Pool::Callback& slot, Pool::Callback next) {
  if (!next) return;
  if (!slot) {
    slot = std::move(next);
    return;
  }
  // The old chain moves into the new closure: after adding a, b and c, the nested closure runs a
  // and b, then c follows.
  slot = [first = std::move(slot), next = std::move(next)](engine::GameObject* go) {
    first(go);
    next(go);
  };
}
}  // namespace

void Pool::AddOnSpawned(Callback callback) { Chain(OnSpawnedEvent, std::move(callback)); }

void Pool::AddOnDespawned(Callback callback) { Chain(OnDespawnedEvent, std::move(callback)); }

}  // namespace cw
