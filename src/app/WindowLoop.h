// WindowLoop: runs the game in a window: SDL events, a frame of the measured time, the render
// pass, the swap, and frame pacing to the target frame rate (vsync where offered). F12 saves a
// screenshot into the data folder. With a screenshot file it renders a fixed number of frames
// at the headless frame time (so the picture repeats), writes the PNG and returns. The bot and
// input scripts run here as headless; the end of each level prints its result line. Watching a
// track, it restarts the game whenever the track's file is saved.
#pragma once

#include <filesystem>
#include <string>

#include "app/App.h"
#include "app/TrackPlay.h"
#include "platform/window/Window.h"

namespace cw {

struct WindowLoopDesc {
  engine::WindowDesc window;
  int frames = -1;                     // -1: until the window closes or the game quits
  std::filesystem::path screenshot;    // empty: none
  std::filesystem::path screenshotDir;  // where F12 saves
  // Without a frame count: close kLevelEndSeconds after the run is over (App::finished: its
  // levels have ended and the bot has tapped on from the last end panel; each result line is
  // printed as its level ends, whatever this says).
  bool quitAfterLevel = false;
  static constexpr float kLevelEndSeconds = 2.0f;
  // With --watch: the track played, its file read kWatchSeconds apart. A good build restarts the
  // game on it (a new App in this window, as at the start); a failed one shows its messages over
  // the game (TrackErrorBanner) until the next good one.
  TrackPlay* watch = nullptr;
  static constexpr float kWatchSeconds = 0.1f;
};

class WindowLoop {
 public:
  // Creates the window before the game starts, so a machine without one fails before anything
  // is loaded. Returns the process exit code; messages go to stderr and the log.
  static int Run(const AppDesc& app, const WindowLoopDesc& desc);
  // "charmwalk-20261223-041500-003.png": a fresh name in dir.
  static std::filesystem::path ScreenshotName(const std::filesystem::path& dir);
};

}  // namespace cw
