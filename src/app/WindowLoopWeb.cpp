// The browser's WindowLoop: the page calls one frame function per animation frame
// (emscripten_set_main_loop, paced by the browser, so no sleeping and no blocking). Run does not
// return to main: the game, window and renderer live as long as the page. Screenshots are the
// browser's business (the canvas), so F12 and --screenshot do nothing here.
#include <emscripten.h>

#include <chrono>
#include <iostream>
#include <memory>

#include "app/AutoPlayer.h"
#include "app/WindowLoop.h"
#include "core/level/LevelManager.h"
#include "platform/app/Application.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"
#include "player/PlayerController.h"
#include "player/PlayerMovePart.h"
#include "ui/UIAniCommon.h"
#include "ui/UIManager.h"
#include "ui/UIText.h"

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
// the active scene, the primary pointer and the touches held; the player; the interface.
// clang-format off
// The frame's own time (the game's update and drawing, in ms) and the time since the last frame
// (the browser's pace), each the last one and an average over the last 60 frames.
EM_JS(void, ReportFrame, (int frame, const char* scene, float x, float y, int held, int touches, float workMs,
                          float intervalMs), {
  var t = Module.charmwalkFrameMs || (Module.charmwalkFrameMs = {work: 0, interval: 0, workAverage: 0, intervalAverage: 0, n: 0});
  var k = Math.min(++t.n, 60);
  t.work = workMs;
  t.interval = intervalMs;
  t.workAverage += (workMs - t.workAverage) / k;
  t.intervalAverage += (intervalMs - t.intervalAverage) / k;
  Module.charmwalkFrames = frame;
  Module.charmwalkScene = UTF8ToString(scene);
  Module.charmwalkPointer = {x: x, y: y, held: held !== 0, touches: touches};
});

// Where she walks: her sideways position (the lane's limits beside it) and how far along the
// track; reported while a level has a player.
EM_JS(void, ReportPlayer, (int present, float x, float z, float minX, float maxX, int walking), {
  Module.charmwalkPlayer = present ? {x: x, z: z, minX: minX, maxX: maxX, walking: walking !== 0} : null;
});

// The interface as a player sees it: the panel on top of the end of a level (or none), whether its
// entrance has played, the middle of its button in the game's screen points (y up, on a screen
// of width by height), and the start panel's level text.
EM_JS(void, ReportInterface, (const char* panel, int settled, float buttonX, float buttonY, int width, int height,
                              const char* levelText), {
  Module.charmwalkUi = {panel: UTF8ToString(panel), settled: settled !== 0, button: {x: buttonX, y: buttonY},
                        screen: {width: width, height: height}, levelText: UTF8ToString(levelText)};
});

// The page's hand on the clock: a fixed frame time (from the page's query, see pre.js; 0 for the
// browser's own), and a frame to hold at (the game stops stepping and keeps that picture on the
// canvas until the page moves Module.charmwalkHoldAt on; 0 for none).
EM_JS(float, FixedFrameTime, (), { return Module.charmwalkFrameTime || 0; });
EM_JS(int, HoldAtFrame, (), { return Module.charmwalkHoldAt || 0; });
// clang-format on

void ReportPlayerState() {
  const LevelManager* manager = LevelManager::Ins.Get();
  const PlayerController* player = manager ? manager->Player.Get() : nullptr;
  const PlayerMovePart* move = player ? player->MovePart.Get() : nullptr;
  if (!move) {
    ReportPlayer(0, 0, 0, 0, 0, 0);
    return;
  }
  const engine::Transform* side = move->HorMoveTr.Get() ? move->HorMoveTr.Get() : &player->transform();
  ReportPlayer(1, side->position().x, player->transform().position().z, move->MinX, move->MaxX, move->CanMove ? 1 : 0);
}

void ReportInterfaceState() {
  const UIManager* ui = UIManager::Instance.Get();
  std::string panel;
  int settled = 0;
  engine::Vector2 button(-1, -1);
  std::string levelText;
  if (ui) {
    for (auto [which, buttonName] : {std::pair{UIPanelEnum::UIResultPanel, "NextButton"}, {UIPanelEnum::UILosePanel, "Button"}}) {
      UIBase* shown = ui->IsPanelActive(which) ? ui->GetPanelTrans(which) : nullptr;
      if (!shown) continue;
      panel = PanelName(which);
      const UIAniCommon* ani = shown->GetComponent<UIAniCommon>();
      settled = !ani || !ani->isInAni ? 1 : 0;
      if (engine::GameObject* go = AutoPlayer::FindNamed(shown->gameObject(), buttonName)) button = AutoPlayer::ScreenCentre(*go);
      break;
    }
    // The start panel counts once it is drawn and takes a tap, as for the bot: not while the
    // loading panel or the logo still cover it.
    UIBase* start = ui->IsPanelActive(UIPanelEnum::UIStartPanel) && AutoPlayer::StartPanelReady()
                        ? ui->GetPanelTrans(UIPanelEnum::UIStartPanel)
                        : nullptr;
    if (start) {
      if (engine::GameObject* go = AutoPlayer::FindNamed(start->gameObject(), "UIText_Level"))
        if (const UIText* text = go->GetComponent<UIText>()) levelText = text->text;
      if (panel.empty()) panel = PanelName(UIPanelEnum::UIStartPanel);
    }
  }
  ReportInterface(panel.c_str(), settled, button.x, button.y, engine::Screen::width(), engine::Screen::height(),
                  levelText.c_str());
}

void Frame(void* arg) {
  Loop& loop = *static_cast<Loop*>(arg);
  static int frames = 0;
  const auto now = std::chrono::steady_clock::now();
  // Held: the browser's touches wait in the queue for the frame after the hold.
  const int hold = HoldAtFrame();
  if (hold > 0 && frames >= hold) {
    loop.last = now;
    return;
  }
  if (!loop.window->PollEvents() || engine::Application::quitRequested() || loop.framesLeft == 0) {
    emscripten_cancel_main_loop();
    engine::Log::Info("The game has ended");
    return;
  }
  const float fixed = FixedFrameTime();
  const float interval = std::chrono::duration<float>(now - loop.last).count();
  const float dt = fixed > 0 ? fixed : interval;
  loop.last = now;
  loop.app->Frame(dt);
  loop.window->Swap();
  const float workMs = std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - now).count();
  if (loop.framesLeft > 0) --loop.framesLeft;
  engine::Scene* active = loop.app->engine().activeScene();
  const engine::Vector2 pointer = engine::Input::mousePosition();
  ReportFrame(++frames, active ? active->name().c_str() : "", pointer.x, pointer.y,
              engine::Input::GetMouseButton(0) ? 1 : 0, engine::Input::touchCount(), workMs, interval * 1000.0f);
  ReportPlayerState();
  ReportInterfaceState();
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
