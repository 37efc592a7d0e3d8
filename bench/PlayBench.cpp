// Playing Level1 as the bot does (--autoplay): the whole level headless, wall time from the
// start-up to the result; the game logic of the busiest frames, headless (the duel, with both
// sides throwing; the finish, with every follower laid on the stair or fanning out); and a
// windowed frame at the finish with its draw calls, against the same level's first frame, so a
// count that grows with the followers shows. The windowed case needs a display (Xvfb).
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "BenchGame.h"
#include "app/App.h"
#include "app/AutoPlayer.h"
#include "platform/app/Engine.h"
#include "platform/log/Log.h"
#include "platform/object/GameObject.h"
#include "platform/render/Renderer.h"
#include "platform/time/Time.h"
#include "platform/window/Window.h"
#include "player/PlayerController.h"
#include "player/PlayerMovePart.h"
#include "track/ColliderEntity.h"
#include "track/NpcController.h"

namespace {

cw::PlayerController* Player() {
  if (!engine::Engine::Exists()) return nullptr;
  engine::GameObject* go = engine::GameObject::Find("Player");
  return go ? go->GetComponent<cw::PlayerController>() : nullptr;
}

// She stands and throws: a duel is on.
bool InDuel() {
  cw::PlayerController* p = Player();
  return p && p->curLookNpc.Get() && p->MovePart.Get() && !p->MovePart->CanMove && p->CanInput && !p->isUpdateY &&
         !(p->curColliderEntity.Get() && p->curColliderEntity->IsEnd());
}

// Past the finish line, before the win.
bool AtFinish() {
  cw::PlayerController* p = Player();
  return p && p->curColliderEntity.Get() && p->curColliderEntity->IsEnd() && p->CanInput;
}

// Frames until pred holds (or the level ends); false when it never did. followers: hers just
// before it held (the finish takes them all onto the stair at once).
bool RunUntil(cw::App& app, const std::function<bool()>& pred, int* followers = nullptr,
              int limit = cw::App::kAutoplayFrameLimit) {
  for (int i = 0; i < limit && !app.outcome(); ++i) {
    if (pred()) return true;
    if (cw::PlayerController* p = Player(); p && followers) *followers = static_cast<int>(p->FollowNps.size());
    app.Frame();
  }
  return false;
}

void BM_Level1ByTheBot(benchmark::State& state) {
  long long frames = 0;
  bool won = true;
  for (auto _ : state) {
    const auto dir = bench::FreshDataDir("playbench");
    {
      auto app = bench::NewApp(dir, true);
      app->RunHeadless(-1);
      if (!app->outcome()) {
        state.SkipWithError("the bot did not finish Level1");
        break;
      }
      frames = app->outcome()->frame;
      won = won && app->outcome()->won;
    }
    std::filesystem::remove_all(dir);
  }
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["won"] = won ? 1 : 0;
}
BENCHMARK(BM_Level1ByTheBot)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// One iteration is one frame inside the window pred marks; a fresh run is played up to it
// (untimed) whenever it closes. Reports the slowest frame too.
void BusiestFrames(benchmark::State& state, const std::function<bool()>& pred) {
  int mostFollowers = 0;
  std::unique_ptr<cw::App> app;
  std::filesystem::path dir;
  double slowest = 0, winFrame = 0;
  long long windows = 0;
  auto reopen = [&] {
    app.reset();
    if (!dir.empty()) std::filesystem::remove_all(dir);
    dir = bench::FreshDataDir("playbench");
    app = bench::NewApp(dir, true);
    ++windows;
    int before = 0;
    const bool reached = RunUntil(*app, pred, &before);
    mostFollowers = std::max(mostFollowers, before);
    return reached;
  };
  for (auto _ : state) {
    if (!app || app->outcome() || !pred()) {
      state.PauseTiming();
      const bool ok = reopen();
      state.ResumeTiming();
      if (!ok) {
        state.SkipWithError("the bot's run never reached that moment");
        break;
      }
    }
    const auto t0 = std::chrono::steady_clock::now();
    app->Frame();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    // The frame of the win writes the stored level (a synchronous write to disk): kept apart.
    if (app->outcome() && app->outcome()->frame == engine::Time::frameCount())
      winFrame = std::max(winFrame, ms);
    else
      slowest = std::max(slowest, ms);
  }
  state.counters["slowest_ms"] = slowest;
  if (winFrame > 0) state.counters["win_frame_ms"] = winFrame;
  state.counters["followers"] = mostFollowers;
  state.counters["runs"] = static_cast<double>(windows);
  app.reset();
  if (!dir.empty()) std::filesystem::remove_all(dir);
}

void BM_Level1DuelFrame(benchmark::State& state) { BusiestFrames(state, InDuel); }
BENCHMARK(BM_Level1DuelFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_Level1FinishFrame(benchmark::State& state) { BusiestFrames(state, AtFinish); }
BENCHMARK(BM_Level1FinishFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The windowed frame at the finish (the bot's run, at the headless frame time, rendered), with its
// draw calls beside those of the level's first walking frame.
void BM_Level1FinishWindowedFrame(benchmark::State& state) {
  bench::BenchWindow bw;
  if (!bw.Open(state)) return;
  engine::Renderer* renderer = bw.renderer.get();
  const auto dir = bench::FreshDataDir("playbench");
  {
    auto app = bench::NewApp(dir, false);
    bw.window->SyncScreen();
    auto frame = [&] { bw.Frame(*app); };
    // The walk to the finish is played without drawing (the game does not depend on it).
    auto step = [&] { bw.Step(*app); };
    for (int i = 0; i < 100 && !(Player() && Player()->MovePart.Get() && Player()->MovePart->CanMove); ++i) frame();
    const double startCalls = renderer->stats().drawCalls;
    int mostFollowers = 0;
    bool reached = false;
    for (int i = 0; i < cw::App::kAutoplayFrameLimit && !app->outcome(); ++i) {
      step();
      if (cw::PlayerController* p = Player()) mostFollowers = std::max(mostFollowers, static_cast<int>(p->FollowNps.size()));
      if ((reached = AtFinish())) break;
    }
    if (!reached) {
      state.SkipWithError("the bot's run never reached the finish");
    } else {
      for (int i = 0; i < 150 && !app->outcome(); ++i) frame();  // the stair is laid
      for (auto _ : state) frame();
      state.counters["drawCalls"] = renderer->stats().drawCalls;
      state.counters["drawCallsAtStart"] = startCalls;
      state.counters["renderers"] = renderer->stats().renderers;
      state.counters["mostFollowers"] = mostFollowers;
    }
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Level1FinishWindowedFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
