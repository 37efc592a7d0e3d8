// A start-up scene and two level scenes of the caller's, a level manager under the surviving
// start-up object with the analytics recorded, and the first level loaded.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "analytics/HollowmereSDK.h"
#include "analytics/RecordingSink.h"
#include "core/data/GameData.h"
#include "core/level/LevelManager.h"
#include "platform/object/GameObject.h"
#include "platform/settings/Settings.h"
#include "support/TestEngine.h"

namespace cw::test {

class LevelFlowFixture : public ::testing::Test {
 protected:
  // Takes the two level scenes as JSON text in the form of the "Start" scene below. The body
  // brings everything up in order, so a derived test begins with a level already loaded.
  LevelFlowFixture(const char* level1, const char* level2) {
    WithoutJava();
    GameData::Reset();
    package.AddScene("Start", R"({"name": "Start", "objects": []})");
    package.AddScene("Level1", level1);
    package.AddScene("Level2", level2);
    engine = std::make_unique<TestEngine>(TestEngineOptions{.packageDir = package.path()});
    engine::Settings::Set("facebookAppId", "000000000000000");
    engine::Settings::Set("gameAnalyticsGameKey", "test-game-key");
    engine::Settings::Set("gameAnalyticsSecretKey", "test-secret-key");
    HollowmereSDK::OnGameStart();
    SableSdk::Analytics::AnalyticsManager::OnInit("", "", "", "");
    sink = RecordAnalytics();
    engine->engine().sceneManager().LoadSceneNow(0);
    engine::GameObject* startUp = engine::GameObject::Create("GameMain");
    // Loading a level would otherwise take this object away with the start scene, and the manager
    // beneath it too.
    engine::GameObject::DontDestroyOnLoad(startUp);
    manager = engine::GameObject::Create("LevelManager", &startUp->transform())->AddComponent<LevelManager>();
    manager->OnInit();
    // Runs three frames so that the level is in place before the test body starts.
    engine->Step(3);
  }
  ~LevelFlowFixture() override {
    engine.reset();
    GameData::Reset();
  }

  // Declared before the engine and so destroyed after it, which keeps the package in place while
  // the engine uses its path.
  TestPackage package;
  std::unique_ptr<TestEngine> engine;
  std::shared_ptr<RecordingSink> sink;
  // Not owned here: the component lives in the engine's object tree, so the pointer must not be
  // used once the engine is reset.
  LevelManager* manager = nullptr;
};

}  // namespace cw::test
