// charmwalk: the game's executable. See CommandLine::Usage for the options.
#include <csignal>
#include <cstdio>
#include <iostream>

#include "app/App.h"
#include "app/CommandLine.h"
#include "app/PrefsCommand.h"
#include "app/WindowLoop.h"
#include "platform/java/JavaRuntime.h"
#include "platform/window/Window.h"
#include "platform/prefs/DataFolder.h"
#include "platform/scene/Scene.h"
#include "platform/time/StartupTimings.h"
#include "platform/time/Time.h"

namespace {

// With --timings: the phases, then the whole from the process's start.
int Finish(int rc, const cw::CommandLine& cl) {
  if (cl.timings) {
    engine::JavaRuntime::RecordTimingsOfAnUnfinishedStart();
    engine::StartupTimings::Record("process start to the end", engine::StartupTimings::MillisecondsSinceProcessStart());
    engine::StartupTimings::Print(std::cout);
  }
  return rc;
}

}  // namespace

int main(int argc, char** argv) {
  // Past a file-size limit a write fails with EFBIG and is reported like a full disk, instead of
  // the signal ending the game without a word.
  std::signal(SIGXFSZ, SIG_IGN);
  const double toMain = engine::StartupTimings::MillisecondsSinceProcessStart();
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

  if (cl->autoplay && cl->gallery) {
    std::cerr << "charmwalk: --autoplay plays a level; leave out --gallery\n";
    return 2;
  }
  if (cl->levels == 0) {
    std::cerr << "charmwalk: --levels needs 1 or more\n";
    return 2;
  }
  if (cl->headless && !cl->screenshot.empty()) {
    std::cerr << "charmwalk: --screenshot needs a window; leave out --headless\n";
    return 2;
  }

  if (cl->gallery && !cl->galleryList && cl->headless && cl->frames < 0) {
    std::cerr << "charmwalk: a headless gallery needs --frames N (it cycles for ever)\n";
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
  desc.level = cl->level;
  desc.autoplay = cl->autoplay;
  desc.soakStats = cl->soakStats;
  desc.soundLog = cl->soundLog;
  if (cl->levels > 0) desc.levels = cl->levels;
  if (cl->gallery) {
    cw::Gallery::Options go;
    go.startItem = cl->galleryItem;
    go.everything = cl->galleryAll;
    if (!cl->galleryView.empty()) cw::Gallery::ParseView(cl->galleryView, go.view);
    desc.gallery = go;
  }
  if (cl->galleryList) {
    cw::App app(desc);
    if (!app.started()) return 1;
    // Every item; those the round leaves out (see Gallery.h) say so.
    for (const cw::Gallery::Item& item : app.gallery()->items()) {
      char seconds[32];
      std::snprintf(seconds, sizeof seconds, "%.2f", item.duration);
      std::cout << app.gallery()->ItemName(item) << "\t" << seconds << " s" << (item.inRound ? "" : "\textra") << "\n";
    }
    return 0;
  }
  engine::StartupTimings::Record("process start to main", toMain);
  if (!cl->headless) engine::Window::PrepareEnvironment();
  // The gallery starts no services, so it needs no Java. A window's JVM waits for the first frame
  // to be shown (WindowLoop releases it): its start would slow that frame by a fifth.
  if (!cl->gallery) cw::App::StartJavaEarly(desc, /*held=*/!cl->headless);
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
    // A run that plays by itself ends with its levels; one played by hand stays until closed.
    wd.quitAfterLevel = cl->autoplay || !cl->script.empty();
    return Finish(cw::WindowLoop::Run(desc, wd), *cl);
  }
  cw::App app(desc);
  const int rc = app.RunHeadless(cl->frames);
  if (rc == 0 && app.gallery()) {
    std::cout << "headless: " << engine::Time::frameCount() << " frames; gallery \""
              << app.gallery()->ItemName(app.gallery()->currentItem()) << "\"\n";
  } else if (rc == 0) {
    engine::Scene* active = app.engine().activeScene();
    std::cout << "headless: " << engine::Time::frameCount() << " frames; active scene \""
              << (active ? active->name() : std::string()) << "\"\n";
  }
  return Finish(rc, *cl);
}
