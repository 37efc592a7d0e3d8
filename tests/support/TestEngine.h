// TestEngine: a headless engine for one test, with the suite's component types registered, a
// fresh temporary data folder and the log captured. Tests step it frame by frame.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/app/Engine.h"
#include "platform/log/LogCapture.h"

namespace cw::test {

// A fresh empty folder under the system temp folder, removed when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

struct TestEngineOptions {
  // The packaged data; the build's own by default. Set to an empty path for none.
  std::filesystem::path packageDir = CHARMWALK_PACKAGE_DIR;
  bool useDataDir = true;  // a file-backed preference store in the temp folder
  std::string systemLanguage = "English";
};

// The component types of the program a test executable checks, registered by every TestEngine
// once its engine exists: none for the platform's tests (support/platform/), the game's for the
// game's tests (support/game/). Each executable links exactly one of the two definitions.
void RegisterSuiteComponents();
// What the program adds to every TestEngine's description before it starts (its state resets,
// its Java properties), from the same two files.
void DescribeSuiteEngine(engine::EngineDesc& desc);

class TestEngine {
 public:
  explicit TestEngine(TestEngineOptions options = {});
  ~TestEngine();

  engine::Engine& engine() { return *engine_; }
  engine::LogCapture& log() { return log_; }
  const TempDir& temp() const { return temp_; }
  std::filesystem::path dataDir() const { return temp_.path() / "data"; }
  // Runs frames at the headless frame time.
  void Step(int frames = 1);

 private:
  TempDir temp_;
  engine::LogCapture log_;
  std::unique_ptr<engine::Engine> engine_;
};

// A small package made by a test: scene files and templates written into a temp folder.
class TestPackage {
 public:
  TestPackage();
  const std::filesystem::path& path() const { return dir_.path(); }
  // Writes Scenes/<name>.json and lists the scenes in build order.
  void AddScene(const std::string& name, const std::string& json);
  void WriteBuildList();
  // Writes Resources/<resourcePath>.json.
  void AddTemplate(const std::string& resourcePath, const std::string& json);
  void AddFile(const std::string& relativePath, const std::string& content);

 private:
  TempDir dir_;
  std::vector<std::string> scenes_;
};

}  // namespace cw::test
