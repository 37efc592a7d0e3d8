// Event bus cost: one raise reaching every listener of a name (BaseEvent components, as the
// managers and panels are), each checked for life before its call.
#include <benchmark/benchmark.h>

#include <any>
#include <string>
#include <vector>

#include "core/events/BaseEvent.h"
#include "core/events/EventManager.h"
#include "core/events/GameEvent.h"
#include "platform/app/Engine.h"
#include "platform/log/Log.h"
#include "platform/object/GameObject.h"

namespace {

class BenchListener : public cw::BaseEvent {
 public:
  using BaseEvent::AddEventListener;
  int heard = 0;
};

std::vector<BenchListener*> Listeners(int count, const std::string& evt) {
  std::vector<BenchListener*> out;
  for (int i = 0; i < count; ++i) {
    auto* l = engine::GameObject::Create("listener")->AddComponent<BenchListener>();
    l->AddEventListener(evt, [l](const std::any&) { ++l->heard; });
    out.push_back(l);
  }
  return out;
}

void BM_RaiseToListeners(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  engine::Engine world(engine::EngineDesc{});
  const std::string evt = "bench_raise";
  auto listeners = Listeners(static_cast<int>(state.range(0)), evt);
  const cw::GameEvent raise(evt, {});
  for (auto _ : state) benchmark::DoNotOptimize(cw::EventManager::TriggerEvent(raise));
  state.SetItemsProcessed(state.iterations() * state.range(0));
  cw::EventManager::ListennerDictionary().clear();
}
BENCHMARK(BM_RaiseToListeners)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kNanosecond);

}  // namespace
