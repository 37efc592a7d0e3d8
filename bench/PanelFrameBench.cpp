// A frame of the result panel after a win, as the bot plays Level2 (the short level): the payout
// counting up and the burst of coins flying to the balance. Headless: the game's frame (the panels'
// tweens and timings run as in a window, only nothing is drawn) and its heap allocations, which
// must be none in a steady frame: the coins come from the pool and the counter's text is short.
// The panel's entrance plays its groups one after the other while the counter runs, and a group
// makes its tweens as it starts; a frame in which an entry of the entrance ended, or the one
// after it, where the next group starts, is not a steady one. In a window (Xvfb): the frame with
// its render pass, and its draw calls beside those of a frame of play.
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <unistd.h>

#include <chrono>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "BenchGame.h"
#include "app/App.h"
#include "platform/app/Engine.h"
#include "platform/log/Log.h"
#include "platform/object/GameObject.h"
#include "platform/render/Renderer.h"
#include "platform/time/Time.h"
#include "platform/ui/Text.h"
#include "platform/window/Window.h"
#include "ui/UIAniCommon.h"
#include "ui/UIAniInfo.h"
#include "ui/UIManager.h"

namespace {

engine::GameObject* FindNamed(engine::GameObject& go, const std::string& name) {
  if (go.name() == name) return &go;
  for (engine::GameObject* child : go.ChildObjects())
    if (engine::GameObject* found = FindNamed(*child, name)) return found;
  return nullptr;
}

// The coins of the burst in flight: pooled "UIDiamond" copies shown in the top layer.
int CoinsInFlight() {
  cw::UIManager* ui = cw::UIManager::Instance.Get();
  engine::GameObject* layer = ui ? ui->UILayers[3].Get() : nullptr;
  if (!layer) return 0;
  int n = 0;
  for (engine::GameObject* child : layer->ChildObjects())
    if (child->activeInHierarchy() && child->name().rfind("UIDiamond", 0) == 0) ++n;
  return n;
}

// The result panel is up, its counter short of the payout, and coins are flying.
bool CountingWithCoinsInFlight(const cw::App& app) {
  cw::UIManager* ui = cw::UIManager::Instance.Get();
  if (!ui || !app.outcome() || !ui->IsPanelActive(cw::UIPanelEnum::UIResultPanel)) return false;
  engine::GameObject* getCoin = FindNamed(ui->GetPanelTrans(cw::UIPanelEnum::UIResultPanel)->gameObject(), "GetCoin");
  engine::GameObject* counter = getCoin ? FindNamed(*getCoin, "UIText") : nullptr;
  const auto* text = counter ? counter->GetComponent<engine::Text>() : nullptr;
  return text && text->text != std::to_string(app.outcome()->payout) && CoinsInFlight() > 0;
}

// The entries of the result panel's entrance that have played to their end.
int EntranceEntriesEnded() {
  cw::UIManager* ui = cw::UIManager::Instance.Get();
  cw::UIBase* panel = ui ? ui->GetPanelTrans(cw::UIPanelEnum::UIResultPanel) : nullptr;
  const auto* ani = panel ? panel->GetComponent<cw::UIAniCommon>() : nullptr;
  int n = 0;
  if (ani)
    for (const cw::UIAniInfo& info : ani->AniGrousps) n += info.IsTweenEnd ? 1 : 0;
  return n;
}

// Plays a fresh run up to the first frame after the burst has gone out; false if it never does.
bool PlayToTheBurst(cw::App& app, const std::function<void()>& frame) {
  for (int i = 0; i < cw::App::kAutoplayFrameLimit && !app.finished(); ++i) {
    if (CountingWithCoinsInFlight(app)) {
      frame();  // the first counting frame lays out what the opening frame placed
      return CountingWithCoinsInFlight(app);
    }
    frame();
  }
  return false;
}

void BM_ResultPanelFrame(benchmark::State& state) {
  std::unique_ptr<cw::App> app;
  std::filesystem::path dir;
  long long runs = 0, frames = 0, steadyFrames = 0, allocations = 0;
  int endedBefore = -1;  // entrance entries ended before the last frame
  int coins = 0;
  double slowest = 0;
  auto reopen = [&] {
    app.reset();
    if (!dir.empty()) std::filesystem::remove_all(dir);
    dir = bench::FreshDataDir("panelbench");
    app = bench::NewApp(dir, true, 2);
    ++runs;
    return PlayToTheBurst(*app, [&] { app->Frame(); });
  };
  for (auto _ : state) {
    if (!app || !CountingWithCoinsInFlight(*app)) {
      state.PauseTiming();
      const bool ok = reopen();
      coins = std::max(coins, CoinsInFlight());
      endedBefore = -1;
      state.ResumeTiming();
      if (!ok) {
        state.SkipWithError("the bot's run never reached the result panel with coins in flight");
        break;
      }
    }
    const int ended = EntranceEntriesEnded();
    const std::size_t before = bench::AllocationCount();
    const auto t0 = std::chrono::steady_clock::now();
    app->Frame();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    const bool steady = ended == endedBefore && EntranceEntriesEnded() == ended;
    endedBefore = ended;
    if (steady) {
      allocations += static_cast<long long>(bench::AllocationCount() - before);
      ++steadyFrames;
    }
    slowest = std::max(slowest, ms);
    ++frames;
  }
  state.counters["allocs/steady_frame"] =
      steadyFrames ? static_cast<double>(allocations) / static_cast<double>(steadyFrames) : 0;
  state.counters["steady_frames"] = static_cast<double>(steadyFrames);
  state.counters["slowest_ms"] = slowest;
  state.counters["coins"] = coins;
  state.counters["runs"] = static_cast<double>(runs);
  app.reset();
  if (!dir.empty()) std::filesystem::remove_all(dir);
  if (allocations > 0)
    state.SkipWithError(("a steady panel frame allocated: " + std::to_string(allocations) + " allocations in " +
                         std::to_string(steadyFrames) + " frames")
                            .c_str());
  else if (steadyFrames == 0)
    state.SkipWithError("no steady panel frame");
}
// A run gives about a second of counting (100 frames): a few runs make the figure.
BENCHMARK(BM_ResultPanelFrame)->Unit(benchmark::kMicrosecond)->Iterations(300);

// The same frame in a window, rendered, with its draw calls beside a frame of play's.
void BM_ResultPanelWindowedFrame(benchmark::State& state) {
  bench::BenchWindow bw;
  if (!bw.Open(state)) return;
  engine::Renderer* renderer = bw.renderer.get();
  const auto dir = bench::FreshDataDir("panelbench");
  {
    auto app = bench::NewApp(dir, false, 2);
    bw.window->SyncScreen();
    auto frame = [&] { bw.Frame(*app); };
    // The level is played without drawing (the game does not depend on it), but for one frame of
    // play early on, to count its draw calls.
    double playingCalls = 0;
    const bool reached = PlayToTheBurst(*app, [&] {
      if (playingCalls == 0 && engine::Time::frameCount() > 600 && !app->outcome()) {
        frame();
        playingCalls = renderer->stats().drawCalls;
        return;
      }
      bw.Step(*app);
    });
    if (!reached) {
      state.SkipWithError("the bot's run never reached the result panel with coins in flight");
    } else {
      frame();
      for (auto _ : state) frame();
      state.counters["drawCalls"] = renderer->stats().drawCalls;
      state.counters["drawCallsPlaying"] = playingCalls;
      state.counters["coins"] = CoinsInFlight();
      state.counters["counting"] = CountingWithCoinsInFlight(*app) ? 1 : 0;
    }
  }
  std::filesystem::remove_all(dir);
}
// Fewer frames than the counter's second, so every one is a counting frame.
BENCHMARK(BM_ResultPanelWindowedFrame)->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace
