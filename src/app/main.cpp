// charmwalk: the game's executable. See CommandLine::Usage for the options.
#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>

#include "app/App.h"
#include "app/CommandLine.h"
#include "app/PrefsCommand.h"
#include "app/TrackPlay.h"
#include "app/WindowLoop.h"
#include "platform/app/Application.h"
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

// A headless track run stopped by a signal ends its frames as a quit would, so that the
// temporary package goes with the rest. The flag is the one thing a handler may touch; the quit
// request it makes is a plain store that the frame loop reads once a frame.
volatile std::sig_atomic_t g_stoppedBy = 0;

void StopOnSignal(int sig) {
  g_stoppedBy = sig;
  engine::Application::Quit();
}

void StopOnSignals() {
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    // A signal ignored by whoever started us (nohup, a background job) stays ignored.
    if (std::signal(sig, StopOnSignal) == SIG_IGN) std::signal(sig, SIG_IGN);
  }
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

  if (cl->watch && cl->track.empty()) {
    std::cerr << "charmwalk: --watch watches the file of --track FILE\n";
    return 2;
  }
  if (cl->watch && cl->headless) {
    std::cerr << "charmwalk: --watch restarts the level in a window; leave out --headless\n";
    return 2;
  }
  if (!cl->track.empty() && (cl->level || cl->gallery)) {
    std::cerr << "charmwalk: --track plays the track as the level; leave out " << (cl->level ? "--level" : "--gallery")
              << "\n";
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
  // Kept to the end of main: its temporary package and data folder go with it.
  std::unique_ptr<cw::TrackPlay> track;
  if (!cl->track.empty()) {
    const auto buildStart = engine::StartupTimings::Clock::now();
    track = std::make_unique<cw::TrackPlay>();
    if (!track->Open(cl->track, desc.packageDir, error)) {
      std::cerr << "charmwalk: " << error << "\n";
      return 1;
    }
    if (!track->Build()) {
      std::cerr << track->messages();
      if (!cl->watch) return 1;
    }
    engine::StartupTimings::RecordSince("track build", buildStart);
    // Until a save builds, the game's own level plays behind the messages.
    desc.packageDir = track->packageDir();
    if (track->built()) desc.level = cw::TrackPlay::kLevelIndex;
    if (cl->dataDir.empty()) desc.dataDir = track->dataDir();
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
    // Watching, it stays for the next save.
    wd.quitAfterLevel = (cl->autoplay || !cl->script.empty()) && !cl->watch;
    if (cl->watch) wd.watch = track.get();
    return Finish(cw::WindowLoop::Run(desc, wd), *cl);
  }
  if (track) StopOnSignals();
  cw::App app(desc);
  const int rc = app.RunHeadless(cl->frames);
  if (g_stoppedBy != 0) return 128 + g_stoppedBy;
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
