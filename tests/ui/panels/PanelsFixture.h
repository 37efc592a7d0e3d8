// The interface as the game starts it, on the small package tests/fixtures/ui: the start scene's
// UI root with its panel manager, a level manager under a surviving start-up object, the first
// level loaded, the start panel open and the loading panel gone. Taps are injected pointer events
// at the centre of an interface object, as a finger would give them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "analytics/HollowmereSDK.h"
#include "analytics/RecordingSink.h"
#include "core/data/GameData.h"
#include "core/level/LevelManager.h"
#include "platform/app/Application.h"
#include "platform/input/Input.h"
#include "platform/object/GameObject.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "player/PlayerController.h"
#include "player/PlayerMovePart.h"
#include "support/TestEngine.h"
#include "ui/AtlasManager.h"
#include "ui/UIManager.h"
#include "ui/panels/UILoadingPanel.h"

namespace cw::test {

class PanelsFixture : public ::testing::Test {
 protected:
  PanelsFixture() {
    WithoutJava();
    GameData::Reset();
    engine = std::make_unique<TestEngine>(TestEngineOptions{.packageDir = std::string(CHARMWALK_SOURCE_DIR) + "/tests/fixtures/ui"});
    engine::Settings::Set("facebookAppId", "000000000000000");
    engine::Settings::Set("gameAnalyticsGameKey", "test-game-key");
    engine::Settings::Set("gameAnalyticsSecretKey", "test-secret-key");
    HollowmereSDK::OnGameStart();
    SableSdk::Analytics::AnalyticsManager::OnInit("", "", "", "");
    sink = RecordAnalytics();
    // The four icons of the settings group, as the atlas hands them out.
    for (const char* name : {"icon_sound", "icon_nosound", "icon_shock", "icon_noshock"}) {
      auto sprite = engine::Sprite::Create(nullptr);
      sprite->set_name(name);
      AtlasManager::allprites[name] = sprite;
    }
    engine::Application::set_targetFrameRate(100);  // the game's rate: 0.01 s frames
    engine->engine().sceneManager().LoadSceneNow(0);
    ui = engine::GameObject::Find("UIRoot")->GetComponent<UIManager>();
    ui->OnInit();
    engine::GameObject* startUp = engine::GameObject::Create("GameMain");
    engine::GameObject::DontDestroyOnLoad(startUp);
    level = engine::GameObject::Create("LevelManager", &startUp->transform())->AddComponent<LevelManager>();
    level->OnInit();
    ui->OnDataLoadEnd();
    // The level loads: the bar fills and hides 0.4 s later, and the start scene's unloading
    // reveals the cover 2 s on.
    engine->Step(250);
  }
  ~PanelsFixture() override {
    engine.reset();
    AtlasManager::allprites.clear();
    GameData::Reset();
  }

  // The interface object at a path from the UI root.
  engine::GameObject* Go(const std::string& path) {
    engine::Transform* tr = engine::GameObject::Find("UIRoot")->transform().Find(path);
    EXPECT_NE(tr, nullptr) << path;
    return tr ? &tr->gameObject() : nullptr;
  }
  // The screen point at the centre of a named interface object (a path from the UI root).
  engine::Vector2 CentreOf(const std::string& path) {
    engine::GameObject* go = Go(path);
    auto* rect = go ? go->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) return {0, 0};
    const auto corners = rect->GetWorldCorners();
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  }
  void TapAt(engine::Vector2 p) {
    engine::Input::InjectPointerDown(p);
    engine->Step();
    engine::Input::InjectPointerUp(p);
    engine->Step();
  }
  void Tap(const std::string& path) { TapAt(CentreOf(path)); }
  // Seconds of game time at the headless frame time.
  void Wait(float seconds) { engine->Step(static_cast<int>(seconds * 100 + 0.5f)); }

  UIBase* Panel(UIPanelEnum panel) { return ui->GetPanelTrans(panel); }
  bool Shown(UIPanelEnum panel) { return ui->IsPanelActive(panel); }

  std::unique_ptr<TestEngine> engine;
  std::shared_ptr<RecordingSink> sink;
  UIManager* ui = nullptr;
  LevelManager* level = nullptr;
};

}  // namespace cw::test
