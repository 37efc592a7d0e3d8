// The physics step in a level-sized world: road slabs, gates (triggers) and standing characters,
// with the player's body walking along the road (moved by its transform each frame, falling
// onto the slabs under gravity, entering the gates). One frame is one fixed step, so the time is
// the whole physics cost of a step plus the engine's empty frame. Also a ray down onto the road.
#include <benchmark/benchmark.h>

#include "platform/app/Engine.h"
#include "platform/log/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/LayerMask.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Slabs 10 long, a gate every 15 units, a character every 25; the player at the start.
GameObject* BuildLevel(int slabs) {
  const int road = engine::LayerMask::NameToLayer("Road");
  for (int i = 0; i < slabs; ++i) {
    GameObject* slab = GameObject::Create("Slab");
    slab->set_layer(road);
    slab->transform().set_position({0, -0.5f, i * 10.0f});
    slab->AddComponent<engine::BoxCollider>()->size = {8, 1, 10};
  }
  for (float z = 10; z < slabs * 10.0f; z += 15) {
    GameObject* gate = GameObject::Create("Gate");
    gate->transform().set_position({0, 1.5f, z});
    auto* box = gate->AddComponent<engine::BoxCollider>();
    box->size = {8, 3, 0.5f};
    box->isTrigger = true;
  }
  for (float z = 20; z < slabs * 10.0f; z += 25) {
    GameObject* npc = GameObject::Create("Npc");
    npc->transform().set_position({2.5f, 0, z});
    auto* capsule = npc->AddComponent<engine::CapsuleCollider>();
    capsule->height = 3;
    capsule->center = {0, 1.5f, 0};
  }
  GameObject* player = GameObject::Create("Player");
  player->transform().set_position({0, 0, 0});
  auto* capsule = player->AddComponent<engine::CapsuleCollider>();
  capsule->height = 3;
  capsule->center = {0, 1.5f, 0};
  player->AddComponent<engine::Rigidbody>()->constraints = engine::RigidbodyConstraints::FreezeRotation;
  return player;
}

void BM_PhysicsStepWalkingLevel(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  engine::Engine engine(engine::EngineDesc{});
  const int slabs = static_cast<int>(state.range(0));
  GameObject* player = BuildLevel(slabs);
  engine.Frame(0.02f);
  float z = 0;
  for (auto _ : state) {
    z += 0.2f;
    if (z > slabs * 10.0f - 5) z = 0;
    Vector3 p = player->transform().position();
    player->transform().set_position({p.x, p.y, z});
    engine.Frame(0.02f);
  }
  state.counters["colliders"] = slabs + slabs * 10 / 15 + slabs * 10 / 25 + 1;
}
BENCHMARK(BM_PhysicsStepWalkingLevel)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);

void BM_RaycastDownOntoTheRoad(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  engine::Engine engine(engine::EngineDesc{});
  BuildLevel(static_cast<int>(state.range(0)));
  engine.Frame(0.02f);
  const int mask = engine::LayerMask::GetMask({"Road"});
  float z = 0;
  engine::RaycastHit hit;
  for (auto _ : state) {
    z = z > 900 ? 0 : z + 7.3f;
    benchmark::DoNotOptimize(engine::Physics::Raycast({0, 15, z}, {0, -1, 0}, hit, 100.0f, mask));
  }
}
BENCHMARK(BM_RaycastDownOntoTheRoad)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
