/*
 * Runs the game in a window, from opening it to the exit code. Window, renderer and App are made
 * in that order, and a hook in the engine's Render phase draws each frame. Each turn of the loop
 * handles events, polls a watched track, advances the App, takes screenshots, swaps and then
 * sleeps off spare time. A good rebuild of the track replaces the App while the window and
 * renderer stay.
 */
#include "app/WindowLoop.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <memory>
#include <thread>

#include "app/AutoPlayer.h"
#include "app/TrackErrorBanner.h"
#include "platform/app/Application.h"
#include "platform/input/Input.h"
#include "platform/java/JavaRuntime.h"
#include "platform/log/Log.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"
#include "platform/time/StartupTimings.h"
#include "platform/time/Time.h"

namespace cw {

// Counts up to the first free name, so a second shot within the same second ends in -001 instead
// of replacing -000. If the check itself fails, exists() gives false and the loop still ends.
std::filesystem::path WindowLoop::ScreenshotName(const std::filesystem::path& dir) {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  for (int i = 0;; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "charmwalk-%s-%03d.png", stamp, i);
    std::error_code ec;
    if (!std::filesystem::exists(dir / name, ec)) return dir / name;
  }
}

int WindowLoop::Run(const AppDesc& appDesc, const WindowLoopDesc& desc) {
  std::string error;
  using Timings = engine::StartupTimings;
  auto phaseStart = Timings::Clock::now();
  auto window = engine::Window::Create(desc.window, error);
  if (!window) {
    std::cerr << "charmwalk: " << error << "; run with --headless where there is no display\n";
    return 1;
  }
  Timings::RecordSince("window and GL context", phaseStart);
  phaseStart = Timings::Clock::now();
  auto renderer = engine::Renderer::Create(error);
  if (!renderer) {
    std::cerr << "charmwalk: the renderer cannot start: " << error << "\n";
    return 1;
  }
  Timings::RecordSince("shaders", phaseStart);
  // A copy, because a rebuilt track changes the package and level the next App starts with.
  AppDesc ad = appDesc;
  ad.headless = false;
  auto app = std::make_unique<App>(ad);
  window->SyncScreen();  // the engine starts at its default size
  if (!app->started()) return app->startFailureCode();

  const bool capture = !desc.screenshot.empty();
  bool f12 = false;
  // The hook belongs to one engine, so each new App needs it added again. It sets f12 anew
  // whenever it runs, which is why the loop does not clear the flag after a screenshot.
  auto addRenderHook = [&] {
    return app->engine().AddPhaseHook(engine::FramePhase::Render, [&] {
      renderer->Render(window->drawableWidth(), window->drawableHeight());
      f12 = engine::Input::GetKeyDown(engine::Key::F12);
    });
  };
  int hook = addRenderHook();

  // Watching: the messages of a track that does not build, and whether the game has restarted on
  // a new build whose level has yet to come in (it says, then, how long after the save).
  TrackErrorBanner banner;
  if (desc.watch) {
    engine::Log::Info("Track: watching " + desc.watch->track().string());
    if (!desc.watch->built()) banner.Show(desc.watch->track().string(), desc.watch->messages());
  }
  bool restarting = false;
  using Clock = std::chrono::steady_clock;
  auto polled = Clock::now();
  auto last = Clock::now();
  int rc = 0;
  // A negative count means run until something ends the loop; a capture with no count given runs
  // one frame.
  const int frames = capture && desc.frames < 0 ? 1 : desc.frames;
  float sinceEnd = 0;
  for (int i = 0; frames < 0 || i < frames; ++i) {
    if (!window->PollEvents() || engine::Application::quitRequested()) break;
    // Applies only without a frame count. The wait keeps the finished level on screen for
    // kLevelEndSeconds of frame time.
    if (frames < 0 && desc.quitAfterLevel && app->finished() && sinceEnd >= WindowLoopDesc::kLevelEndSeconds) break;
    if (desc.watch && Clock::now() - polled >= std::chrono::duration<float>(WindowLoopDesc::kWatchSeconds)) {
      polled = Clock::now();
      switch (desc.watch->Poll()) {
        case TrackPlay::Change::Built:
          // The game starts afresh on the new build, in this window: the bot, a script and the
          // panels begin again as they did at the start.
          engine::Log::Info("Track: " + desc.watch->track().string() + " built; the level starts again");
          app->engine().RemovePhaseHook(hook);
          // The old App must be gone before the next is made: assigning directly would construct
          // the new one while the old engine still lived, and the two share process-wide state.
          app.reset();
          ad.packageDir = desc.watch->packageDir();
          ad.level = TrackPlay::kLevelIndex;
          app = std::make_unique<App>(ad);
          window->SyncScreen();
          if (!app->started()) return app->startFailureCode();
          hook = addRenderHook();
          // The old banner refers to a text of the engine that has ended; a fresh one builds its
          // objects in the new engine at the next Show.
          banner = TrackErrorBanner();
          restarting = true;
          sinceEnd = 0;
          break;
        case TrackPlay::Change::Failed:
          std::cerr << desc.watch->messages();
          // The running level is kept, with the messages laid over it, until a later save builds.
          banner.Show(desc.watch->track().string(), desc.watch->messages());
          break;
        case TrackPlay::Change::None:
          break;
      }
    }
    if (app->autoPlayer() && !app->autoPlayer()->failure().empty()) {
      std::cerr << "charmwalk: autoplay: " << app->autoPlayer()->failure() << "\n";
      rc = 1;
      break;
    }
    const auto start = Clock::now();
    // A capture steps by a fixed time, so the same number of frames covers the same game time on a
    // fast or slow machine.
    const float dt = capture ? engine::Engine::DefaultFrameTime() : std::chrono::duration<float>(start - last).count();
    last = start;
    app->Frame(dt);
    if (i == 0) Timings::RecordSince("first frame", start);
    if (app->finished()) sinceEnd += dt;
    if (restarting) {
      engine::Scene* active = app->engine().activeScene();
      // The start-up scene comes first, so the restart counts as done only once the level's own
      // scene is active.
      if (active && active->buildIndex() == TrackPlay::kLevelIndex) {
        restarting = false;
        // Read from the file clock because savedAt() is a file time, which cannot be subtracted
        // from the steady clock used elsewhere here.
        const auto late = std::filesystem::file_time_type::clock::now() - desc.watch->savedAt();
        char line[160];
        std::snprintf(line, sizeof line, "Track: level \"%s\" restarted %.2f s after the file was saved", active->name().c_str(),
                      std::chrono::duration<double>(late).count());
        engine::Log::Info(line);
      }
    }
    // Both kinds of screenshot are taken before Swap, after which OpenGL no longer promises what
    // the back buffer holds.
    if (f12) {
      std::error_code ec;
      std::filesystem::create_directories(desc.screenshotDir, ec);
      const auto file = ScreenshotName(desc.screenshotDir);
      if (engine::Renderer::SaveScreenshot(file.string(), window->drawableWidth(), window->drawableHeight(), error))
        engine::Log::Info("Screenshot saved: " + file.string());
      else
        engine::Log::Error("Screenshot not saved: " + error);
    }
    const bool lastFrame = frames >= 0 && i + 1 == frames;
    if (capture && lastFrame) {
      const auto shotStart = Timings::Clock::now();
      const bool saved = engine::Renderer::SaveScreenshot(desc.screenshot.string(), window->drawableWidth(),
                                                          window->drawableHeight(), error);
      Timings::RecordSince("screenshot", shotStart);
      if (saved) {
        engine::Scene* active = app->engine().activeScene();
        std::cout << "screenshot: " << desc.screenshot.string() << " (" << window->drawableWidth() << "x"
                  << window->drawableHeight() << ", " << engine::Time::frameCount() << " frames, ";
        if (Gallery* gallery = app->gallery())
          std::cout << "gallery \"" << gallery->ItemName(gallery->currentItem()) << "\")\n";
        else
          std::cout << "scene \"" << (active ? active->name() : std::string()) << "\")\n";
      } else {
        std::cerr << "charmwalk: " << error << "\n";
        rc = 1;
      }
    }
    window->Swap();
    // The first frame is up: the Java runtime may start now (main held it back).
    if (i == 0) engine::JavaRuntime::ReleaseStart();
    // Pace to the target frame rate when vsync does not (or runs faster).
    const int fps = engine::Application::targetFrameRate();
    if (!capture && fps > 0) {
      // At 60 frames a second the budget is about 16.7 ms, so a frame that took 10 ms sleeps about
      // 6.7. The time spent includes Swap, so a wait for vsync is not added twice.
      const auto budget = std::chrono::duration<double>(1.0 / fps);
      const auto spent = Clock::now() - start;
      if (spent < budget) std::this_thread::sleep_for(budget - spent);
    }
  }
  // The hook holds references to locals of this function, some of which are destroyed before app,
  // so it goes while they all still exist.
  app->engine().RemovePhaseHook(hook);
  return rc;
}

}  // namespace cw
