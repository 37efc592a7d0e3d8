// charmwalk: the game's executable. See CommandLine::Usage for the options.
#include <iostream>

#include "app/App.h"
#include "app/CommandLine.h"
#include "app/PrefsCommand.h"
#include "app/WindowLoop.h"
#include "platform/prefs/DataFolder.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto cl = cw::CommandLine::Parse(args, error);
  if (!cl) {
    std::cerr << "charmwalk: " << error << "\n" << cw::CommandLine::Usage();
    return 2;
  }
  if (cl->help) {
    std::cout << cw::CommandLine::Usage();
    return 0;
  }
  if (cl->version) {
    std::cout << "charmwalk " << CHARMWALK_VERSION << "\n";
    return 0;
  }
  const std::filesystem::path dataDir = cl->dataDir.empty() ? engine::DefaultDataFolder() : cl->dataDir;
  if (cl->prefs) return cw::RunPrefsCommand(cl->prefsArgs, dataDir, std::cout, std::cerr);

  if (cl->autoplay) {
    std::cerr << "charmwalk: --autoplay needs the playable level, which this build does not have yet\n";
    return 2;
  }
  if (cl->headless && !cl->screenshot.empty()) {
    std::cerr << "charmwalk: --screenshot needs a window; leave out --headless\n";
    return 2;
  }

  cw::AppDesc desc;
  desc.packageDir = cl->packageDir.empty() ? cw::App::DefaultPackageDir(argv[0]) : cl->packageDir;
  desc.dataDir = dataDir;
  desc.settingsFile = cl->settingsFile;
  desc.headless = true;
  desc.mute = cl->mute;
  desc.systemLanguage = cl->language;
  desc.seed = cl->seed;
  if (!cl->script.empty()) {
    desc.script = cw::InputScript::Load(cl->script, error);
    if (!desc.script) {
      std::cerr << "charmwalk: " << error << "\n";
      return 2;
    }
  }
  if (!cl->headless) {
    cw::WindowLoopDesc wd;
    if (cl->windowed) {
      wd.window.width = cl->windowed->first;
      wd.window.height = cl->windowed->second;
    }
    wd.window.fullscreen = cl->fullscreen;
    wd.frames = cl->frames;
    wd.screenshot = cl->screenshot;
    wd.screenshotDir = dataDir;
    return cw::WindowLoop::Run(desc, wd);
  }
  cw::App app(desc);
  const int rc = app.RunHeadless(cl->frames);
  if (rc == 0) {
    engine::Scene* active = app.engine().activeScene();
    std::cout << "headless: " << engine::Time::frameCount() << " frames; active scene \""
              << (active ? active->name() : std::string()) << "\"\n";
  }
  return rc;
}
