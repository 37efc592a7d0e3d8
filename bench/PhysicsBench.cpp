// The physics step in a level-sized world: road slabs, gates (triggers) and standing characters,
// with the player's body walking along the road (moved by its transform each frame, falling
// onto the slabs under gravity, entering the gates). One frame is one fixed step, so the time is
// the whole physics cost of a step plus the engine's empty frame. Also a ray down onto the road,
// and both again on a road whose top is one triangle mesh (a MeshCollider, as a Road builds).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/log/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/LayerMask.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Mesh.h"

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

// A road top 8 wide of `samples` pairs of vertices one unit apart along z, rising and falling
// gently, as one MeshCollider on the "Road" layer; the player capsule at its start.
GameObject* BuildMeshRoad(int samples) {
  std::vector<Vector3> v(static_cast<size_t>(2 * samples));
  for (int i = 0; i < samples; ++i) {
    const float y = std::sin(i * 0.05f) * 1.5f;
    v[i] = {4, y, static_cast<float>(i)};
    v[samples + i] = {-4, y, static_cast<float>(i)};
  }
  std::vector<int> tris;
  for (int j = 0; j + 1 < samples; ++j)
    for (int k : {j, j + samples, j + 1 + samples, j, j + 1 + samples, j + 1}) tris.push_back(k);
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->set_vertices(std::move(v));
  mesh->set_triangles(std::move(tris));
  GameObject* top = GameObject::Create("Top");
  top->set_layer(engine::LayerMask::NameToLayer("Road"));
  top->AddComponent<engine::MeshCollider>()->sharedMesh = mesh;
  GameObject* player = GameObject::Create("Player");
  player->transform().set_position({0, 1, 1});
  auto* capsule = player->AddComponent<engine::CapsuleCollider>();
  capsule->height = 3;
  capsule->center = {0, 1.5f, 0};
  player->AddComponent<engine::Rigidbody>()->constraints = engine::RigidbodyConstraints::FreezeRotation;
  return player;
}

void BM_PhysicsStepWalkingMeshRoad(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  engine::Engine engine(engine::EngineDesc{});
  const int samples = static_cast<int>(state.range(0));
  GameObject* player = BuildMeshRoad(samples);
  engine.Frame(0.02f);
  for (auto _ : state) {
    Vector3 p = player->transform().position();
    p.z = p.z + 0.1f > samples - 5 ? 1 : p.z + 0.1f;
    player->transform().set_position(p);
    engine.Frame(0.02f);
  }
  state.counters["triangles"] = 2 * (samples - 1);
}
BENCHMARK(BM_PhysicsStepWalkingMeshRoad)->Arg(720)->Unit(benchmark::kMicrosecond);

// Every triangle is tested exactly, so the cost grows with the road's length.
void BM_RaycastDownOntoAMeshRoad(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  engine::Engine engine(engine::EngineDesc{});
  const int samples = static_cast<int>(state.range(0));
  BuildMeshRoad(samples);
  engine.Frame(0.02f);
  const int mask = engine::LayerMask::GetMask({"Road"});
  float z = 0;
  engine::RaycastHit hit;
  for (auto _ : state) {
    z = z > samples - 2 ? 0 : z + 7.3f;
    benchmark::DoNotOptimize(engine::Physics::Raycast({0, 15, z}, {0, -1, 0}, hit, 100.0f, mask));
  }
  state.counters["triangles"] = 2 * (samples - 1);
}
BENCHMARK(BM_RaycastDownOntoAMeshRoad)->Arg(720)->Unit(benchmark::kMicrosecond);

}  // namespace
