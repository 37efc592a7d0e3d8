// The browser's WindowLoop: the page calls one frame function per animation frame
// (emscripten_set_main_loop, paced by the browser, so no sleeping and no blocking). Run does not
// return to main: the game, window and renderer live as long as the page. Screenshots are the
// browser's business (the canvas), so F12 and --screenshot do nothing here.
#include <emscripten.h>

#include <chrono>
#include <iostream>
#include <memory>

#include "app/WindowLoop.h"
#include "platform/app/Application.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"

namespace cw {
namespace {

struct Loop {
  std::unique_ptr<engine::Window> window;
  std::unique_ptr<engine::Renderer> renderer;
  std::unique_ptr<App> app;
  std::chrono::steady_clock::time_point last;
  int framesLeft = -1;
};

// What the page can see of the game after each frame (the browser test reads it): the frame count,
// the active scene, the primary pointer and the touches held.
// clang-format off
EM_JS(void, ReportFrame, (int frame, const char* scene, float x, float y, int held, int touches), {
  Module.charmwalkFrames = frame;
  Module.charmwalkScene = UTF8ToString(scene);
  Module.charmwalkPointer = {x: x, y: y, held: held !== 0, touches: touches};
});
// clang-format on

void Frame(void* arg) {
  Loop& loop = *static_cast<Loop*>(arg);
  if (!loop.window->PollEvents() || engine::Application::quitRequested() || loop.framesLeft == 0) {
    emscripten_cancel_main_loop();
    engine::Log::Info("The game has ended");
    return;
  }
  const auto now = std::chrono::steady_clock::now();
  const float dt = std::chrono::duration<float>(now - loop.last).count();
  loop.last = now;
  loop.app->Frame(dt);
  loop.window->Swap();
  if (loop.framesLeft > 0) --loop.framesLeft;
  static int frames = 0;
  engine::Scene* active = loop.app->engine().activeScene();
  const engine::Vector2 pointer = engine::Input::mousePosition();
  ReportFrame(++frames, active ? active->name().c_str() : "", pointer.x, pointer.y,
              engine::Input::GetMouseButton(0) ? 1 : 0, engine::Input::touchCount());
}

}  // namespace

std::filesystem::path WindowLoop::ScreenshotName(const std::filesystem::path& dir) { return dir / "charmwalk.png"; }

int WindowLoop::Run(const AppDesc& appDesc, const WindowLoopDesc& desc) {
  std::string error;
  auto* loop = new Loop;  // the page's; never freed
  loop->window = engine::Window::Create(desc.window, error);
  if (!loop->window) {
    std::cerr << "charmwalk: " << error << "\n";
    return 1;
  }
  loop->renderer = engine::Renderer::Create(error);
  if (!loop->renderer) {
    std::cerr << "charmwalk: the renderer cannot start: " << error << "\n";
    return 1;
  }
  AppDesc ad = appDesc;
  ad.headless = false;
  loop->app = std::make_unique<App>(ad);
  loop->window->SyncScreen();
  if (!loop->app->started()) return 1;
  engine::Renderer* renderer = loop->renderer.get();
  engine::Window* window = loop->window.get();
  loop->app->engine().AddPhaseHook(engine::FramePhase::Render,
                                   [renderer, window] { renderer->Render(window->drawableWidth(), window->drawableHeight()); });
  loop->framesLeft = desc.frames;
  loop->last = std::chrono::steady_clock::now();
  // 0 frames per second: on the browser's animation frames. Does not return.
  emscripten_set_main_loop_arg(Frame, loop, 0, 1);
  return 0;
}

}  // namespace cw
