// The game's start-up over the real package: from nothing to the saved level scene loaded
// (the start-up scene, its managers, the three tables read through file requests, the player
// data and the level load), and a steady frame of the started game.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "AllocationCounter.h"
#include "app/App.h"
#include "platform/log/Log.h"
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
  for (auto _ : state) {
    cw::App app(Desc(dataDir));
    frames = 0;
    while (!LevelLoaded(app) && frames < 100) {
      app.Frame();
      ++frames;
    }
  }
  state.counters["frames"] = frames;
  std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_StartUpToLevel)->Unit(benchmark::kMillisecond);

void BM_StartedGameFrame(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  const auto dataDir = TempData();
  {
    cw::App app(Desc(dataDir));
    app.RunHeadless(60);
    const std::size_t before = bench::AllocationCount();
    for (auto _ : state) app.Frame();
    state.counters["allocs/frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
  }
  std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_StartedGameFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
