// The app's frame driver: a headless run is the same every time for the same input, also when
// two runs follow each other in one process (every engine starts the process-wide state afresh).
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "app/App.h"
#include "platform/log/LogCapture.h"
#include "platform/object/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "support/TestEngine.h"

namespace {

// Every object of the loaded scenes and the surviving one by its hierarchy path, with its world
// position to the bit (%a), whether it is on and how many components it has.
std::string Summary(engine::Engine& engine) {
  std::string out;
  std::function<void(engine::GameObject*, const std::string&)> walk = [&](engine::GameObject* go, const std::string& parent) {
    const std::string path = parent + "/" + go->name();
    const engine::Vector3 p = go->transform().position();
    char line[160];
    std::snprintf(line, sizeof line, " (%a %a %a)%s components=%zu\n", p.x, p.y, p.z, go->activeSelf() ? "" : " off",
                  go->components().size());
    out += path + line;
    for (engine::GameObject* child : go->ChildObjects()) walk(child, path);
  };
  std::vector<engine::Scene*> scenes;
  for (const auto& s : engine.sceneManager().loadedScenes()) scenes.push_back(s.get());
  scenes.push_back(&engine.sceneManager().persistentScene());
  for (engine::Scene* s : scenes)
    for (engine::GameObject* root : s->GetRootGameObjects()) walk(root, s->name());
  return out;
}

constexpr int kFrames = 400;

// One App started headless on the build's package, run for kFrames with the script, destroyed.
std::string RunOnce(const std::string& script) {
  cw::test::TempDir temp;
  engine::LogCapture log;
  std::string error;
  cw::AppDesc desc;
  desc.packageDir = CHARMWALK_PACKAGE_DIR;
  desc.dataDir = temp.path() / "data";
  desc.systemLanguage = "English";
  desc.seed = 7;
  desc.script = cw::InputScript::Parse(script, "script", error);
  EXPECT_TRUE(desc.script) << error;
  cw::App app(desc);
  EXPECT_TRUE(app.started());
  EXPECT_EQ(app.RunHeadless(kFrames), 0);
  char clock[96];
  std::snprintf(clock, sizeof clock, "frames %lld time %a realtime %a\n", engine::Time::frameCount(), engine::Time::time(),
                engine::Time::realtimeSinceStartup());
  std::string out = clock;
  out += Summary(app.engine());
  for (const auto& line : log.Lines()) {
    // The ads SDK answers from a thread of its own, so the frame its lines fall in varies (its
    // own "orv ..." lines and the listener's "****-onRequest...-****" banners); the Java runtime
    // starts once per process.
    if (line.text.rfind("orv ", 0) == 0 || line.text.rfind("*", 0) == 0 || line.text.rfind("Java runtime", 0) == 0)
      continue;
    out += std::string(engine::LogLevelName(line.level)) + ": " + line.text + "\n";
  }
  return out;
}

TEST(App, AHeadlessRunRepeatsExactly) {
  const std::string script = "3 down 270 200\n5 move 300 220\n9 up 300 220\n";
  const std::string first = RunOnce(script);
  const std::string second = RunOnce(script);
  EXPECT_EQ(first, second);
  EXPECT_NE(first.find("frames 400 "), std::string::npos) << first;
  EXPECT_NE(first.find("\nLevel1/Main Camera ("), std::string::npos) << first;
  EXPECT_NE(first.find("\nDontDestroyOnLoad/GameMain/AudioManager ("), std::string::npos)
      << "managers live under the start-up object\n" << first;
}

}  // namespace
