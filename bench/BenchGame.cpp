/*
 * Builds what the game benchmarks run on: a per-call data folder path, a muted app driven by the
 * bot, and a window whose frames are either drawn and waited for or only stepped.
 */
#include "BenchGame.h"

#include <GLES3/gl3.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/log/Log.h"

namespace bench {

std::filesystem::path FreshDataDir(const std::string& prefix) {
  static int serial = 0;
  // The process id separates concurrent runs and the serial separates calls within one process,
  // whose paths end in -1, -2 and so on. Only the path is made here, not the folder.
  auto dir = std::filesystem::temp_directory_path() /
             ("charmwalk-" + prefix + "-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
  std::filesystem::remove_all(dir);
  return dir;
}

std::unique_ptr<cw::App> NewApp(const std::filesystem::path& dataDir, bool headless, int level) {
  engine::Log::SetConsoleEnabled(false);
  cw::AppDesc ad;
  ad.packageDir = CHARMWALK_PACKAGE_DIR;
  ad.dataDir = dataDir;
  ad.headless = headless;
  ad.mute = true;
  ad.autoplay = true;
  ad.seed = 1;
  if (level > 0) ad.level = level;
  return std::make_unique<cw::App>(ad);
}

bool BenchWindow::Open(benchmark::State& state) {
  if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) {
    state.SkipWithError("no display (run under Xvfb)");
    return false;
  }
  std::string error;
  engine::WindowDesc wd;
  wd.vsync = false;
  window = engine::Window::Create(wd, error);
  // A null window leaves the renderer null as well, so the one check below covers both failures.
  renderer = window ? engine::Renderer::Create(error) : nullptr;
  if (!renderer) {
    state.SkipWithError(error.c_str());
    return false;
  }
  return true;
}

void BenchWindow::Frame(cw::App& app) {
  window->PollEvents();
  app.Frame();
  renderer->Render(window->drawableWidth(), window->drawableHeight());
  glFinish();
  window->Swap();
}

void BenchWindow::Step(cw::App& app) {
  window->PollEvents();
  app.Frame();
}

}  // namespace bench
