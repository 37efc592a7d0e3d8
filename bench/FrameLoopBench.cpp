// The frame loop's own cost: 1,000 objects with three components each, every component with a
// per-frame hook that does almost nothing, so what is measured is the engine's dispatch.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include "platform/app/Engine.h"
#include "platform/log/Log.h"
#include "platform/object/GameObject.h"

namespace {

struct Counter {
  static inline long long ticks = 0;
};

class Spinner : public engine::Component {
 public:
  void Update() override { ++Counter::ticks; }
};

class Follower : public engine::Component {
 public:
  void LateUpdate() override { ++Counter::ticks; }
};

class Stepper : public engine::Component {
 public:
  void FixedUpdate() override { ++Counter::ticks; }
};

class Idle : public engine::Component {};

void BM_FrameLoop(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  engine::Engine engine(engine::EngineDesc{});
  const int objects = static_cast<int>(state.range(0));
  for (int i = 0; i < objects; ++i) {
    engine::GameObject* go = engine::GameObject::Create("Object");
    go->AddComponent<Spinner>();
    go->AddComponent<Follower>();
    go->AddComponent<Stepper>();
  }
  engine.Frame(0.02f);  // Start runs here; the loop below is the steady state
  engine.Frame(0.02f);
  const std::size_t allocationsBefore = bench::AllocationCount();
  for (auto _ : state) {
    engine.Frame(0.02f);  // one fixed step per frame
  }
  const std::size_t allocations = bench::AllocationCount() - allocationsBefore;
  benchmark::DoNotOptimize(Counter::ticks);
  state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.counters["components"] = objects * 3.0;
  state.SetItemsProcessed(state.iterations() * objects * 3);
}
BENCHMARK(BM_FrameLoop)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Objects whose components override no per-frame hook cost nothing per frame.
void BM_FrameLoopIdleComponents(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  engine::Engine engine(engine::EngineDesc{});
  for (int i = 0; i < 1000; ++i) {
    engine::GameObject* go = engine::GameObject::Create("Object");
    for (int c = 0; c < 3; ++c) go->AddComponent<Idle>();
  }
  engine.Frame(0.02f);
  for (auto _ : state) engine.Frame(0.02f);
}
BENCHMARK(BM_FrameLoopIdleComponents)->Unit(benchmark::kMicrosecond);

}  // namespace
