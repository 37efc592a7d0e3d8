// The app's frame driver: a headless run is the same every time for the same input.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/App.h"
#include "platform/log/LogCapture.h"
#include "platform/object/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "support/TestEngine.h"

namespace {

// Every object of the loaded scenes and the surviving one, with its place and state.
std::string Summary(engine::Engine& engine) {
  std::string out;
  std::function<void(engine::GameObject*, int)> walk = [&](engine::GameObject* go, int depth) {
    const engine::Vector3 p = go->transform().position();
    out += std::string(depth * 2, ' ') + go->name() + (go->activeSelf() ? "" : " (off)") + " " + std::to_string(p.x) +
           "," + std::to_string(p.y) + "," + std::to_string(p.z) + " components=" + std::to_string(go->components().size()) + "\n";
    for (engine::GameObject* child : go->ChildObjects()) walk(child, depth + 1);
  };
  std::vector<engine::Scene*> scenes;
  for (const auto& s : engine.sceneManager().loadedScenes()) scenes.push_back(s.get());
  scenes.push_back(&engine.sceneManager().persistentScene());
  for (engine::Scene* s : scenes) {
    out += "scene " + s->name() + "\n";
    for (engine::GameObject* root : s->GetRootGameObjects()) walk(root, 1);
  }
  return out;
}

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
  EXPECT_EQ(app.RunHeadless(240), 0);
  std::string out = "frames " + std::to_string(engine::Time::frameCount()) + " time " + std::to_string(engine::Time::time()) + "\n";
  out += Summary(app.engine());
  for (const auto& line : log.Lines()) {
    // The ads SDK answers from a thread of its own, so the frame its lines fall in varies; the
    // Java runtime starts once per process.
    if (line.text.rfind("orv ", 0) == 0 || line.text.rfind("Java runtime", 0) == 0) continue;
    out += std::string(engine::LogLevelName(line.level)) + ": " + line.text + "\n";
  }
  return out;
}

TEST(App, AHeadlessRunRepeatsExactly) {
  const std::string script = "3 down 270 200\n5 move 300 220\n9 up 300 220\n";
  const std::string first = RunOnce(script);
  const std::string second = RunOnce(script);
  EXPECT_EQ(first, second);
  EXPECT_NE(first.find("scene Level1"), std::string::npos) << first;
  EXPECT_NE(first.find("    AudioManager"), std::string::npos) << "managers live under the start-up object\n" << first;
}

}  // namespace
