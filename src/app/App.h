// App: the game program. It sets up the engine with the game's components, loads the start-up
// scene, and runs frames: App::Frame() is the one frame function that every driver (the
// headless loop, tests, later the window loop) calls.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/Gallery.h"
#include "app/InputScript.h"
#include "platform/app/Engine.h"

namespace cw {

struct AppDesc {
  std::filesystem::path packageDir;
  std::filesystem::path dataDir;
  std::filesystem::path settingsFile;  // empty: the one in the data folder, if any
  bool headless = true;
  bool mute = false;  // silent audio device
  std::string systemLanguage;  // empty: from the environment's locale
  std::optional<unsigned> seed;
  std::optional<InputScript> script;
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
  // Runs frames until `frames` have run (or forever with -1) or the game asks to quit.
  int RunHeadless(int frames);
  engine::Engine& engine() { return *engine_; }
  bool started() const { return started_; }
  // The gallery of a gallery run, else null.
  Gallery* gallery() const { return gallery_.Get(); }

  // The packaged data beside the executable (<dir of exe>/package), or the CHARMWALK_PACKAGE
  // environment variable when it is set.
  static std::filesystem::path DefaultPackageDir(const char* argv0);
  // The device language from LC_ALL / LC_MESSAGES / LANG.
  static std::string SystemLanguageFromEnvironment();

 private:
  AppDesc desc_;
  std::unique_ptr<engine::Engine> engine_;
  bool started_ = false;
  engine::ObjectRef<Gallery> gallery_;
};

}  // namespace cw
