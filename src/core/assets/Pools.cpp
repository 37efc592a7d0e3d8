#include "core/assets/Pools.h"

#include "platform/log/Log.h"
#include "platform/object/GameObject.h"
#include "platform/resources/Resources.h"
#include "platform/serialize/ComponentRegistry.h"

namespace cw {

engine::InstanceSlot<Pools> Pools::instance;

namespace {

// The pool template could not be had this run: said once, not tried again at every coin.
bool g_templateUnusable = false;

}  // namespace

void Pools::Register() {
  engine::ComponentRegistry::Register<Pools>("Pools")
      .Field("recycleBinCollection", &Pools::recycleBinCollection)
      .Field("cullExcessObjectsInterval", &Pools::cullExcessObjectsInterval);
}

void Pools::Reset() {
  instance.Reset();
  g_templateUnusable = false;
}

void Pools::Awake() {
  instance = this;
  for (Pool& pool : recycleBinCollection) {
    if (!pool.Prefab) continue;
    pool.Initialize(*this);
    // The map holds addresses of elements in recycleBinCollection, so that vector must not grow,
    // shrink or be reordered after Awake.
    binsByTemplateId_[pool.Prefab->GetInstanceID()] = &pool;
    templateIdsByName_[pool.Prefab->name()] = pool.Prefab->GetInstanceID();
  }
  // An interval of zero or less turns the periodic trimming off.
  if (cullExcessObjectsInterval > 0) StartCoroutine(CullExcessObjects());
}

void Pools::OnDestroy() {
  instance.Release(this);
}

engine::Routine Pools::CullExcessObjects() {
  for (;;) {
    for (Pool& pool : recycleBinCollection) pool.CullExcessObjects();
    co_await engine::Seconds{cullExcessObjectsInterval};
  }
}

Pools* Pools::Instance() {
  if (instance && !instance->IsDestroying()) return instance;
  if (g_templateUnusable) return nullptr;
  auto prefab = engine::Resources::Load<engine::Prefab>("Prefab/Pool");
  if (!prefab) {
    engine::Log::Error(
        "Pools: the pool template \"Prefab/Pool\" is missing or was refused (see above); nothing is pooled");
    g_templateUnusable = true;
    return nullptr;
  }
  engine::GameObject* go = engine::GameObject::Instantiate(*prefab);
  Pools* pools = go ? go->GetComponent<Pools>() : nullptr;
  if (!pools) {
    engine::Log::Error("Pools: the pool template \"Prefab/Pool\" carries no Pools component");
    if (go) engine::GameObject::Destroy(go);  // else every later use would leave another copy
    return nullptr;
  }
  return pools;
}

Pools* Pools::Live() { return instance && !instance->IsDestroying() ? instance.Get() : nullptr; }

Pool* Pools::BinByName(const std::string& templateName) {
  auto id = templateIdsByName_.find(templateName);
  if (id == templateIdsByName_.end()) return nullptr;
  auto bin = binsByTemplateId_.find(id->second);
  return bin == binsByTemplateId_.end() ? nullptr : bin->second;
}

engine::GameObject* Pools::Spawn(const std::string& gameObjectName, const engine::Vector3& position,
                                 const engine::Quaternion& rotation) {
  Pools* pools = Instance();
  if (!pools) return nullptr;
  Pool* bin = pools->BinByName(gameObjectName);
  if (!bin) {
    engine::Log::Error("Pools: no recycle bin is set up for \"" + gameObjectName + "\"");
    return nullptr;
  }
  engine::GameObject* go = bin->Spawn();
  if (!go) return nullptr;
  // Detached from its old parent first, then placed, and activated last, so the object is never
  // active at the spot where it was last used.
  go->transform().SetParent(nullptr, true);
  go->transform().SetPositionAndRotation(position, rotation);
  go->SetActive(true);
  return go;
}

void Pools::Despawn(engine::GameObject* go) {
  if (!go) return;
  // Only the bin that made an object takes it back. One made in a scene that has gone since (a
  // coin still flying on the interface when the next level loaded) is destroyed, not adopted by
  // the next scene's pools: else their stock would depend on what was in flight at the load.
  Pools* pools = Live();
  // The bin is found by the object's current name, so an object renamed after it was spawned finds
  // no bin, or the wrong one, and is destroyed instead of restocked.
  Pool* bin = pools ? pools->BinByName(go->name()) : nullptr;
  if (!bin || !bin->Made(go)) {
    engine::GameObject::Destroy(go);
    return;
  }
  bin->Despawn(go);
  go->transform().SetParent(&pools->transform(), true);
}

void Pools::DespawnAfterDelay(engine::GameObject* go, float delayInSeconds) {
  if (!go) return;
  // Unlike Despawn, this needs a live component to run the coroutine, so it makes the pools if
  // there are none.
  Pools* pools = Instance();
  if (!pools) return;
  pools->StartCoroutine(pools->DespawnLater(go, delayInSeconds));
}

// Holds a reference instead of a raw pointer, because the object may be destroyed during the wait;
// Get then gives null and nothing is done.
engine::Routine Pools::DespawnLater(engine::ObjectRef<engine::GameObject> go, float delay) {
  co_await engine::Seconds{delay};
  if (engine::GameObject* target = go.Get()) Despawn(target);
}

}  // namespace cw
