/*
 * Sets up what a test runs on: temporary folders, a headless engine with a simulated clock, and
 * packages written to disk. A TestEngine fills in the description, lets the suite add to it,
 * creates the engine and only then registers the suite's components.
 */
#include "support/TestEngine.h"

#include <fstream>
#include <random>

namespace cw::test {

TempDir::TempDir() {
  std::random_device rd;
  for (;;) {
    path_ = std::filesystem::temp_directory_path() / ("charmwalk-test-" + std::to_string(rd()));
    // create_directories returns false for a folder that already exists, so a number in use leads
    // to another draw and no two tests share a folder.
    if (std::filesystem::create_directories(path_)) break;
  }
}

TempDir::~TempDir() {
  // With an error code, remove_all reports a file system failure there instead of throwing out of
  // the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

TestEngine::TestEngine(TestEngineOptions options) {
  engine::EngineDesc desc;
  desc.packageDir = options.packageDir;
  desc.dataDir = options.useDataDir ? temp_.path() / "data" : std::filesystem::path();
  desc.headless = true;
  desc.simulatedClock = true;
  desc.systemLanguage = options.systemLanguage;
  DescribeSuiteEngine(desc);
  engine_ = std::make_unique<engine::Engine>(desc);
  RegisterSuiteComponents();
}

// The engine goes first, while the log capture and the data folder it was given still exist.
TestEngine::~TestEngine() { engine_.reset(); }

void TestEngine::Step(int frames) { engine_->RunFrames(frames); }

TestPackage::TestPackage() {
  std::filesystem::create_directories(dir_.path() / "Scenes");
  std::filesystem::create_directories(dir_.path() / "Resources");
  std::filesystem::create_directories(dir_.path() / "StreamingAssets");
}

void TestPackage::AddFile(const std::string& relativePath, const std::string& content) {
  std::filesystem::path file = dir_.path() / relativePath;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << content;
}

void TestPackage::AddScene(const std::string& name, const std::string& json) {
  AddFile("Scenes/" + name + ".json", json);
  scenes_.push_back(name);
  // The list is written anew after each scene, so it names them in the order they were added.
  WriteBuildList();
}

void TestPackage::WriteBuildList() {
  std::string list = "{\"scenes\": [";
  // Scenes A and B give {"scenes": ["A", "B"]}; names go in unescaped.
  for (size_t i = 0; i < scenes_.size(); ++i) list += (i ? ", \"" : "\"") + scenes_[i] + "\"";
  AddFile("Scenes/BuildList.json", list + "]}");
}

void TestPackage::AddTemplate(const std::string& resourcePath, const std::string& json) {
  AddFile("Resources/" + resourcePath + ".json", json);
}

}  // namespace cw::test
