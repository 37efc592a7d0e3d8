// The frame time of scene 1 in a real window with the GL ES renderer: the game's frame plus the
// render pass, finished on the GPU (glFinish) so the figure is the whole frame, without vsync.
// A second case adds 200 simple characters (five parts each) to show that instancing keeps the
// draw calls flat: it fails if they take more calls than the first 100 of them did. Needs a
// display (run under Xvfb: scripts or `xvfb-run -a`); skipped without.
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/App.h"
#include "platform/log/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"
#include "platform/window/Window.h"

namespace {

// Owns everything one benchmark run needs. Frame() dereferences the window, the app and the
// renderer, so it may be called only once Open() has created all three. When Open() returns false
// the caller reports error, and the destructor still tidies up whatever had been made by then.
struct Fixture {
  std::unique_ptr<engine::Window> window;
  std::unique_ptr<engine::Renderer> renderer;
  std::unique_ptr<cw::App> app;
  std::filesystem::path dataDir;
  std::string error;

  bool Open() {
    if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) {
      error = "no display (run under Xvfb)";
      return false;
    }
    engine::Log::SetConsoleEnabled(false);
    engine::WindowDesc wd;
    wd.vsync = false;
    window = engine::Window::Create(wd, error);
    if (!window) return false;
    renderer = engine::Renderer::Create(error);
    if (!renderer) return false;
    // The process id keeps concurrent runs out of each other's data. Clearing the folder before
    // the app is built means no earlier save can choose the level.
    dataDir = std::filesystem::temp_directory_path() / ("charmwalk-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir);
    cw::AppDesc ad;
    ad.packageDir = CHARMWALK_PACKAGE_DIR;
    ad.dataDir = dataDir;
    ad.headless = false;
    ad.mute = true;
    app = std::make_unique<cw::App>(ad);
    window->SyncScreen();
    // The start-up scene hands over to the saved level (scene 1 on a fresh data folder).
    for (int i = 0; i < 30; ++i) Frame();
    // The thirty frames above amount to 0.3 s of game time. If the hand-over has not happened by
    // then, the benchmark is skipped instead of timing some other scene.
    engine::Scene* active = app->engine().activeScene();
    if (!active || active->name() != "Level1") {
      error = "scene 1 did not load";
      return false;
    }
    return true;
  }
  void Frame() {
    window->PollEvents();
    // A fixed step advances the game equally on each frame, however long the drawing takes.
    app->Frame(0.01f);
    renderer->Render(window->drawableWidth(), window->drawableHeight());
    glFinish();
    window->Swap();
  }
  // Tears down in reverse order of creation, so the window outlives the renderer that draws into
  // it. The app is gone before its data folder is deleted, and the path is still empty if Open()
  // failed before choosing one.
  ~Fixture() {
    app.reset();
    renderer.reset();
    window.reset();
    if (!dataDir.empty()) std::filesystem::remove_all(dataDir);
  }
};

// Called once after the timed loop, so the counters describe the last frame drawn and are not
// averages.
void Report(benchmark::State& state, const engine::RenderStats& s) {
  state.counters["drawCalls"] = s.drawCalls;
  state.counters["triangles"] = s.triangles;
  state.counters["renderers"] = s.renderers;
}

void BM_Level1Frame(benchmark::State& state) {
  Fixture f;
  if (!f.Open()) {
    state.SkipWithError(f.error.c_str());
    return;
  }
  for (auto _ : state) f.Frame();
  Report(state, f.renderer->stats());
}
BENCHMARK(BM_Level1Frame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_Level1With200Characters(benchmark::State& state) {
  Fixture f;
  if (!f.Open()) {
    state.SkipWithError(f.error.c_str());
    return;
  }
  auto skin = std::make_shared<engine::Material>(engine::ShaderKind::Lit, engine::Vector4(1.0f, 0.8f, 0.7f, 1));
  auto cloth = std::make_shared<engine::Material>(engine::ShaderKind::Lit, engine::Vector4(0.3f, 0.4f, 0.8f, 1));
  struct Part {
    const char* primitive;
    engine::Vector3 pos, scale;
    bool isSkin;
  };
  const Part parts[] = {{"Cylinder", {0, 0.9f, 0}, {0.5f, 0.45f, 0.35f}, false},
                        {"Sphere", {0, 1.65f, 0}, {0.4f, 0.4f, 0.4f}, true},
                        {"Cube", {-0.12f, 0.25f, 0}, {0.15f, 0.5f, 0.15f}, false},
                        {"Cube", {0.12f, 0.25f, 0}, {0.15f, 0.5f, 0.15f}, false},
                        {"Sphere", {0, 1.85f, -0.05f}, {0.42f, 0.2f, 0.42f}, false}};
  const auto add = [&](int i) {
    auto* c = engine::GameObject::Create("Character");
    c->transform().set_position({(i % 10 - 4.5f) * 0.6f, 0, 3.0f + (i / 10) * 1.5f});
    for (const Part& p : parts) {
      auto* part = engine::GameObject::Create("Part", &c->transform());
      part->transform().set_localPosition(p.pos);
      part->transform().set_localScale(p.scale);
      part->AddComponent<engine::MeshFilter>()->primitive = p.primitive;
      auto* r = part->AddComponent<engine::MeshRenderer>();
      r->material = p.isSkin ? skin : cloth;
      r->tint = engine::Vector4(1.0f - (i % 7) * 0.08f, 1, 1.0f - (i % 5) * 0.1f, 1);
    }
  };
  // Half the crowd first: the whole one must take no more draw calls.
  for (int i = 0; i < 100; ++i) add(i);
  f.Frame();
  const int halfCrowdDrawCalls = f.renderer->stats().drawCalls;
  for (int i = 100; i < 200; ++i) add(i);
  f.Frame();
  for (auto _ : state) f.Frame();
  Report(state, f.renderer->stats());
  state.counters["drawCallsHalfCrowd"] = halfCrowdDrawCalls;
  if (f.renderer->stats().drawCalls > halfCrowdDrawCalls) {
    const std::string why = "draw calls grow with the characters: " + std::to_string(halfCrowdDrawCalls) +
                            " for 100, " + std::to_string(f.renderer->stats().drawCalls) + " for 200";
    state.SkipWithError(why.c_str());
  }
}
BENCHMARK(BM_Level1With200Characters)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
