#include "app/App.h"

#include <cstdlib>

#include "core/startup/GameComponents.h"
#include "platform/app/Application.h"
#include "platform/log/Log.h"
#include "platform/math/Random.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

namespace cw {

App::App(AppDesc desc) : desc_(std::move(desc)) {
  RegisterGameComponents();
  if (desc_.seed) engine::Random::InitState(*desc_.seed);
  engine::EngineDesc ed;
  ed.packageDir = desc_.packageDir;
  ed.dataDir = desc_.dataDir;
  ed.headless = desc_.headless;
  ed.mute = desc_.mute;
  ed.simulatedClock = desc_.headless;
  ed.systemLanguage = desc_.systemLanguage.empty() ? SystemLanguageFromEnvironment() : desc_.systemLanguage;
  engine_ = std::make_unique<engine::Engine>(ed);
  if (engine_->sceneManager().sceneCountInBuildSettings() == 0) {
    engine::Log::Error("No scenes in the build list of " + desc_.packageDir.string() + "; nothing to start");
    return;
  }
  started_ = engine_->sceneManager().LoadSceneNow(0) != nullptr;
}

App::~App() {
  if (engine_) engine_->SendApplicationQuit();
}

void App::Frame() { Frame(engine::Engine::DefaultFrameTime()); }

void App::Frame(float frameTime) {
  if (desc_.script) desc_.script->InjectFrame(engine::Time::frameCount() + 1);
  engine_->Frame(frameTime);
}

int App::RunHeadless(int frames) {
  if (!started_) return 1;
  for (int i = 0; frames < 0 || i < frames; ++i) {
    if (engine::Application::quitRequested()) break;
    Frame();
  }
  return 0;
}

std::filesystem::path App::DefaultPackageDir(const char* argv0) {
  if (const char* env = std::getenv("CHARMWALK_PACKAGE"); env && *env) return env;
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) exe = std::filesystem::absolute(argv0 ? argv0 : "charmwalk", ec);
  return exe.parent_path() / "package";
}

std::string App::SystemLanguageFromEnvironment() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return engine::Application::LanguageFromLocale(value);
  }
  return "English";
}

}  // namespace cw
