// The game's start-up over the real package: from nothing to the saved level scene loaded
// (the start-up scene, its managers, the three tables read through file requests, the player
// data and the level load), and a steady frame of the started game,
// which allocates nothing. jsonParses: the JSON files parsed to get there (a template placed
// many times is parsed once).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "AllocationCounter.h"
#include "app/App.h"
#include "platform/log/Log.h"
#include "platform/resources/JsonFileCache.h"
#include "platform/scene/Scene.h"

namespace {

std::filesystem::path TempData() {
  auto dir = std::filesystem::temp_directory_path() / "charmwalk-bench-data";
  std::filesystem::remove_all(dir);
  return dir;
}

cw::AppDesc Desc(const std::filesystem::path& dataDir) {
  cw::AppDesc desc;
  desc.packageDir = CHARMWALK_PACKAGE_DIR;
  desc.dataDir = dataDir;
  desc.systemLanguage = "English";
  return desc;
}

bool LevelLoaded(cw::App& app) {
  engine::Scene* s = app.engine().activeScene();
  return s && s->buildIndex() == 1;
}

void BM_StartUpToLevel(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  const auto dataDir = TempData();
  int frames = 0;
  long long parses = 0;
  for (auto _ : state) {
    const long long before = engine::JsonFileCache::ParseCount();
    cw::App app(Desc(dataDir));
    frames = 0;
    while (!LevelLoaded(app) && frames < 100) {
      app.Frame();
      ++frames;
    }
    parses = engine::JsonFileCache::ParseCount() - before;
  }
  state.counters["frames"] = frames;
  state.counters["jsonParses"] = static_cast<double>(parses);
  std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_StartUpToLevel)->Unit(benchmark::kMillisecond);

void BM_StartedGameFrame(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  const auto dataDir = TempData();
  {
    cw::App app(Desc(dataDir));
    // Past the start's one-off changes: the loading panel's fade and the logo (a few seconds of
    // game time), and the ad stand-in's first answers (half a second of real time, on its thread).
    const auto settled = std::chrono::steady_clock::now() + std::chrono::milliseconds(1200);
    for (int frame = 0; frame < 300 || std::chrono::steady_clock::now() < settled; ++frame) {
      app.Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const std::size_t before = bench::AllocationCount();
    for (auto _ : state) app.Frame();
    state.counters["allocs/frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
  }
  std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_StartedGameFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
