// The cost of a crowd: 200 animated characters, instances of the packaged character templates
// (the player in her six outfits and the other characters, mixed), each playing a walk of its
// controller from a different point of the cycle.
//   BM_CharacterAnimation200     the animators alone (sampling, blending, events), headless
//   BM_CharacterFrame200Headless the whole frame without drawing: animators, the outfit parts
//                                following the bones, the overhead panels
//   BM_CharacterFrame200Window   the whole frame in a real window with the GL ES renderer,
//                                finished on the GPU (glFinish), without vsync; needs a display
//                                (run under Xvfb: `xvfb-run -a -s '-screen 0 1280x1024x24' ...`).
//                                /panels:0 switches the characters' overhead panels off, to
//                                tell their share of the draw calls from the bodies'.
// Counters: animators, animationMs (the engine's animation phase within a frame), drawCalls,
// triangles and renderers (the last frame drawn); in the window also gameMs (the engine's frame),
// renderMs (the render pass issued), gpuWaitMs (glFinish) and drawCallsHalfCrowd: the window's
// crowd is first built half as large, and the case fails if the whole one takes more draw calls.
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "app/Gallery.h"
#include "app/GameComponents.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/app/Engine.h"
#include "platform/log/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Renderer.h"
#include "platform/resources/Prefab.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/window/Window.h"

namespace {

constexpr int kAnimators = 200;
constexpr float kFrameTime = 0.01f;  // the game's 100 fps

// The walks of a controller: the player's "…走" stages, the others' "walk…"; else the default state.
std::vector<std::string> Walks(const engine::AnimatorController& c) {
  std::vector<std::string> out;
  for (const auto& s : c.states())
    if (s.name.find("走") != std::string::npos || s.name.rfind("walk", 0) == 0) out.push_back(s.name);
  if (out.empty() && c.defaultState() >= 0) out.push_back(c.states()[c.defaultState()].name);
  return out;
}

void SelectOutfit(engine::Transform& t, int outfit) {
  static const std::regex pattern("Cloth([0-9]+)");
  for (engine::Transform* child : t.children()) {
    std::smatch m;
    const std::string name = child->gameObject().name();
    if (std::regex_match(name, m, pattern)) child->gameObject().SetActive(std::stoi(m[1].str()) == outfit);
    else SelectOutfit(*child, outfit);
  }
}

struct Crowd {
  std::vector<engine::Animator*> animators;
  int instances = 0;
  std::vector<engine::GameObject*> roots;

  void ShowPanels(bool on) {
    for (engine::GameObject* go : roots)
      for (engine::Canvas* c : go->GetComponentsInChildren<engine::Canvas>(true)) c->gameObject().SetActive(on);
  }

  // Templates round robin until there are `target` animators, in rows behind one another in
  // front of the game's camera, 1.1 units apart across and 2 along; a second call adds rows behind.
  bool Build(std::string& error, size_t target = kAnimators) {
    std::vector<std::shared_ptr<engine::Prefab>> templates;
    for (const std::string& name : cw::Gallery::CharacterTemplateNames())
      if (auto p = engine::Resources::Load<engine::Prefab>("Characters/" + name)) templates.push_back(p);
    if (templates.empty()) {
      error = "no character templates in the package";
      return false;
    }
    for (int i = instances; animators.size() < target; ++i) {
      engine::GameObject* go = engine::GameObject::Instantiate(*templates[i % templates.size()]);
      if (!go) {
        error = "a character template does not build";
        return false;
      }
      go->transform().set_position({(i % 10 - 4.5f) * 1.1f, 0, 6.0f + (i / 10) * 2.0f});
      SelectOutfit(go->transform(), (i / static_cast<int>(templates.size())) % 6);
      ++instances;
      roots.push_back(go);
      const auto found = go->GetComponentsInChildren<engine::Animator>();
      if (found.empty() && i > 4 * static_cast<int>(templates.size())) {
        error = "the character templates have no animators";
        return false;
      }
      for (engine::Animator* a : found) {
        if (!a->runtimeAnimatorController()) continue;
        const auto walks = Walks(*a->runtimeAnimatorController());
        if (walks.empty()) continue;
        const float stagger = static_cast<float>((animators.size() * 37) % 100) / 100.0f;
        a->Play(walks[animators.size() % walks.size()], -1, stagger);
        animators.push_back(a);
      }
    }
    return true;
  }
};

void Stage() {
  engine::GameObject* cam = engine::GameObject::Create("Main Camera");
  cam->transform().set_position({0, 6.5f, -9});
  cam->transform().set_eulerAngles({25, 0, 0});
  auto* c = cam->AddComponent<engine::Camera>();
  c->fieldOfView = 60;
  c->farClipPlane = 600;
  c->isMain = true;
  engine::GameObject* light = engine::GameObject::Create("Directional Light");
  light->transform().set_eulerAngles({48, -35, 0});
  light->AddComponent<engine::Light>()->intensity = 0.72f;
}

// Times the engine's animation phase: from the end of the tween phase (just before it) to the
// end of the animators' own hook, which was added first.
struct PhaseTimer {
  using Clock = std::chrono::steady_clock;
  Clock::time_point start;
  double total = 0;
  int tweens = 0, animation = 0;
  explicit PhaseTimer(engine::Engine& e) {
    tweens = e.AddPhaseHook(engine::FramePhase::Tweens, [this] { start = Clock::now(); });
    animation = e.AddPhaseHook(engine::FramePhase::Animation,
                               [this] { total += std::chrono::duration<double>(Clock::now() - start).count(); });
  }
};

engine::EngineDesc Desc(bool headless) {
  engine::EngineDesc d;
  d.packageDir = CHARMWALK_PACKAGE_DIR;
  d.headless = headless;
  d.mute = true;
  return d;
}

void BM_CharacterAnimation200(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  engine::Engine world(Desc(true));
  cw::RegisterGameComponents();
  Crowd crowd;
  std::string error;
  if (!crowd.Build(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  world.Frame(kFrameTime);  // binds every animator
  for (auto _ : state)
    for (engine::Animator* a : crowd.animators) a->Update(kFrameTime);
  state.counters["animators"] = static_cast<double>(crowd.animators.size());
  state.counters["instances"] = crowd.instances;
}
BENCHMARK(BM_CharacterAnimation200)->Unit(benchmark::kMillisecond);

void BM_CharacterFrame200Headless(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  engine::Engine world(Desc(true));
  cw::RegisterGameComponents();
  Stage();
  Crowd crowd;
  std::string error;
  if (!crowd.Build(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  world.Frame(kFrameTime);
  PhaseTimer timer(world);
  for (auto _ : state) world.Frame(kFrameTime);
  state.counters["animators"] = static_cast<double>(crowd.animators.size());
  state.counters["animationMs"] = benchmark::Counter(timer.total * 1000, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CharacterFrame200Headless)->Unit(benchmark::kMillisecond);

void BM_CharacterFrame200Window(benchmark::State& state) {
  if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) {
    state.SkipWithError("no display (run under Xvfb)");
    return;
  }
  engine::Log::SetConsoleEnabled(false);
  std::string error;
  engine::WindowDesc wd;
  wd.vsync = false;
  auto window = engine::Window::Create(wd, error);
  auto renderer = window ? engine::Renderer::Create(error) : nullptr;
  if (!renderer) {
    state.SkipWithError(error.c_str());
    return;
  }
  {
    engine::Engine world(Desc(false));
    cw::RegisterGameComponents();
    window->SyncScreen();
    Stage();
    Crowd crowd;
    if (!crowd.Build(error, kAnimators / 2)) {
      state.SkipWithError(error.c_str());
      return;
    }
    if (state.range(0) == 0) crowd.ShowPanels(false);
    // Where the time goes: the game's frame, the render pass as issued, and the wait for the GPU
    // (on Xvfb the GPU is Mesa's software rasteriser, so that part is CPU time too).
    using Clock = std::chrono::steady_clock;
    double gameSeconds = 0, renderSeconds = 0, finishSeconds = 0;
    auto frame = [&] {
      window->PollEvents();
      const auto t0 = Clock::now();
      world.Frame(kFrameTime);
      const auto t1 = Clock::now();
      renderer->Render(window->drawableWidth(), window->drawableHeight());
      const auto t2 = Clock::now();
      glFinish();
      const auto t3 = Clock::now();
      window->Swap();
      gameSeconds += std::chrono::duration<double>(t1 - t0).count();
      renderSeconds += std::chrono::duration<double>(t2 - t1).count();
      finishSeconds += std::chrono::duration<double>(t3 - t2).count();
    };
    // The draw calls of half the crowd, to hold the whole one to.
    frame();
    const int halfCrowdDrawCalls = renderer->stats().drawCalls;
    if (!crowd.Build(error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    if (state.range(0) == 0) crowd.ShowPanels(false);
    frame();
    gameSeconds = renderSeconds = finishSeconds = 0;
    PhaseTimer timer(world);
    for (auto _ : state) frame();
    state.counters["gameMs"] = benchmark::Counter(gameSeconds * 1000, benchmark::Counter::kAvgIterations);
    state.counters["renderMs"] = benchmark::Counter(renderSeconds * 1000, benchmark::Counter::kAvgIterations);
    state.counters["gpuWaitMs"] = benchmark::Counter(finishSeconds * 1000, benchmark::Counter::kAvgIterations);
    const engine::RenderStats& s = renderer->stats();
    state.counters["animators"] = static_cast<double>(crowd.animators.size());
    state.counters["animationMs"] = benchmark::Counter(timer.total * 1000, benchmark::Counter::kAvgIterations);
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["drawCallsHalfCrowd"] = halfCrowdDrawCalls;
    state.counters["triangles"] = s.triangles;
    state.counters["renderers"] = s.renderers;
    // Bodies of one mesh are instanced and panels share atlas pages: more characters, no more calls.
    if (s.drawCalls > halfCrowdDrawCalls) {
      const std::string why = "draw calls grow with the characters: " + std::to_string(halfCrowdDrawCalls) + " for " +
                              std::to_string(kAnimators / 2) + " animators, " + std::to_string(s.drawCalls) + " for " +
                              std::to_string(crowd.animators.size());
      state.SkipWithError(why.c_str());
    }
  }
  renderer.reset();
  window.reset();
}
BENCHMARK(BM_CharacterFrame200Window)->ArgName("panels")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
