// App: the game program. It sets up the engine with the game's components, loads the start-up
// scene, and runs frames: App::Frame() is the one frame function that every driver (the
// headless loop, the window loop, tests) calls. Before each frame it injects the input script's
// events and lets the bot (--autoplay) move its finger; after it, it listens for the end of each
// level and prints its result line, until `levels` levels have ended.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Gallery.h"
#include "app/InputScript.h"
#include "core/level/LevelOutcome.h"
#include "platform/app/Engine.h"
#include "platform/object/ObjectRef.h"

namespace cw {

class AutoPlayer;
class LevelManager;

struct AppDesc {
  std::filesystem::path packageDir;
  std::filesystem::path dataDir;
  std::filesystem::path settingsFile;  // empty: the one in the data folder, if any
  bool headless = true;
  bool mute = false;  // silent audio device
  std::string systemLanguage;  // empty: from the environment's locale
  std::optional<unsigned> seed;
  std::optional<InputScript> script;
  std::optional<int> level;  // build index to start at instead of the saved level
  bool autoplay = false;     // the bot plays (AutoPlayer)
  // Levels to play: the run is over once this many have ended (a loss counts, and its replay is
  // the next one); with the bot, once it has also tapped on from the last end panel.
  int levels = 1;
  // After each result line, a `soak {...}` line (SoakStats) taken at the end of that frame.
  bool soakStats = false;
  // A `sound {"frame":N,"id":"3","clip":"kiss"}` line on stdout for every sound as it starts to
  // be heard (SoundLine).
  bool soundLog = false;
  // Set: the character gallery instead of the game (no scene 0, no services).
  std::optional<Gallery::Options> gallery;
};

class App {
 public:
  explicit App(AppDesc desc);
  ~App();

  // One frame at the headless frame time.
  void Frame();
  // One frame of frameTime seconds (the window loop passes the measured time).
  void Frame(float frameTime);
  // Runs frames until `frames` have run (or, with -1, without end; with the bot, until
  // kAutoplayFrameLimit a level), until the run is over (finished()) or the game asks to quit.
  // Returns the exit code.
  int RunHeadless(int frames);
  engine::Engine& engine() { return *engine_; }
  bool started() const { return started_; }
  // The exit code of an App that did not start: 2 for a bad --level, else 1.
  int startFailureCode() const { return startFailureCode_; }
  // Set once the first level has ended (its result line is printed then, on stdout).
  const std::optional<LevelOutcome>& outcome() const { return outcome_; }
  // Every level ended so far, in order (one result line each, up to `levels`).
  const std::vector<LevelOutcome>& outcomes() const { return outcomes_; }
  // `levels` levels have ended and, with the bot, it has tapped on from the last end panel;
  // without it, the last end panel is open (so a win's coins are stored).
  bool finished() const;
  static constexpr int kEndPanelWaitFrames = 200;
  AutoPlayer* autoPlayer() const { return autoPlayer_.get(); }

  // `result {"scene":"Level1","index":1,"outcome":"win","score":S,"multiplier":M,"payout":P,
  // "followers":F,"frames":N}`.
  static std::string ResultLine(const LevelOutcome& outcome);
  static std::string SoundLine(int frame, const std::string& id, const std::string& clip);
  // A headless bot that has not finished by then gives up (its level cannot be played to an end).
  static constexpr int kAutoplayFrameLimit = 60000;
  // The gallery of a gallery run, else null.
  Gallery* gallery() const { return gallery_.Get(); }

  // The packaged data beside the executable (<dir of exe>/package), or the CHARMWALK_PACKAGE
  // environment variable when it is set.
  static std::filesystem::path DefaultPackageDir(const char* argv0);
  // The device language from LC_ALL / LC_MESSAGES / LANG.
  static std::string SystemLanguageFromEnvironment();
  // Begins the Java runtime's start on a thread of its own, with the folders this run's engine
  // will give it, so the package and the first scene load beside it (the ads bridge holds its
  // calls until it is up). `held`: it waits for JavaRuntime::ReleaseStart (a window's first frame).
  static void StartJavaEarly(const AppDesc& desc, bool held = false);

 private:
  void WatchLevelEnd();

  AppDesc desc_;
  std::unique_ptr<engine::Engine> engine_;
  bool started_ = false;
  int startFailureCode_ = 1;
  std::unique_ptr<AutoPlayer> autoPlayer_;
  engine::ObjectRef<LevelManager> watched_;
  int watchToken_ = 0;
  std::optional<LevelOutcome> outcome_;
  std::vector<LevelOutcome> outcomes_;
  bool soakLinePending_ = false;
  engine::ObjectRef<Gallery> gallery_;
};

}  // namespace cw
