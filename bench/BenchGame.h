// What the game benchmarks share: a fresh data folder, the app playing by the bot, and a window
// with a renderer for the benchmarks that count draw calls.
#pragma once

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/App.h"
#include "platform/render/Renderer.h"
#include "platform/window/Window.h"

namespace bench {

// A new empty folder under the temporary directory, named after the benchmark file.
std::filesystem::path FreshDataDir(const std::string& prefix);
// The bot plays (seed 1, muted) from the built package; level 0 keeps the saved level.
std::unique_ptr<cw::App> NewApp(const std::filesystem::path& dataDir, bool headless, int level = 0);

// A window and its renderer; Open() skips the benchmark with the reason when there is no display.
struct BenchWindow {
  std::unique_ptr<engine::Window> window;
  std::unique_ptr<engine::Renderer> renderer;

  bool Open(benchmark::State& state);
  // One frame of the app, drawn and finished on the GPU.
  void Frame(cw::App& app);
  // One frame of the app, not drawn.
  void Step(cw::App& app);
};

}  // namespace bench
