// PlayerControllerFixture: a headless world with the heroine built in code the way a level holds
// her: the Player object (Rigidbody, PlayerMovePart, PlayerController), her Model with the real
// Player controller and two hand bones, the overhead Canvas with Fill, UIText, Image and Title,
// six outfits with their badges, a level-up effect, and the follow camera with its EndCamera.
// Any part can be left out to see how she copes. Frames run at 0.02 s.
#pragma once

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/level/LevelManager.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/object/GameObject.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture2D.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "player/PlayerCamera.h"
#include "player/PlayerController.h"
#include "player/PlayerMovePart.h"
#include "player/animation/EventHandler.h"
#include "support/TestEngine.h"
#include "track/ColliderEntity.h"
#include "ui/UIText.h"

namespace cw::test {

struct PlayerSetup {
  bool model = true;  // the Model child with the Animator (and the hand bones)
  bool controller = true;  // the Player controller on the Animator
  bool hands = true;
  bool canvas = true;
  bool camera = true;
  bool rigidbody = true;
  bool movePart = true;
  bool levelup = true;
  int cloths = 6;
  int initHearts = 1;
  int maxHearts = 20;
};

class PlayerControllerFixture : public ::testing::Test {
 protected:
  static constexpr float kDt = 0.02f;

  explicit PlayerControllerFixture(TestEngineOptions options = {.useDataDir = false}) : options_(options) {
    world_.emplace(options_);
    EventHandler::Instance().Clear();
  }
  // A fresh engine in place of the current one (a second run in the same process).
  void NewWorld() {
    EventHandler::Instance().Clear();
    world_.reset();
    world_.emplace(options_);
    camera_ = nullptr;
  }
  ~PlayerControllerFixture() override {
    if (HasFailure())
      for (const auto& line : world_->log().Lines()) std::cerr << engine::LogLevelName(line.level) << ": " << line.text << "\n";
    EventHandler::Instance().Clear();
  }

  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) world_->engine().Frame(kDt);
  }
  engine::LogCapture& log() { return world_->log(); }
  int CountFragment(engine::LogLevel level, std::string_view fragment) {
    int n = 0;
    for (const auto& line : log().Lines())
      if (line.level == level && line.text.find(fragment) != std::string::npos) ++n;
    return n;
  }

  // The level manager, as the start-up code makes it (OnInit would load a scene).
  LevelManager& MakeLevel() {
    auto* level = engine::GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    LevelManager::Ins = level;
    return *level;
  }

  // The follow camera behind and above the origin, looking down the road, with its finish camera.
  PlayerCamera& MakeCamera() {
    engine::GameObject* go = engine::GameObject::Create("Main Camera");
    go->transform().set_position({0, 12, -14});
    go->transform().set_eulerAngles({30, 0, 0});
    auto* view = go->AddComponent<engine::Camera>();
    auto* cam = go->AddComponent<PlayerCamera>();
    cam->CurCam = view;
    engine::GameObject* end = engine::GameObject::Create("EndCamera", &go->transform());
    end->transform().set_localPosition({0, -4, 30});
    end->AddComponent<engine::Camera>();
    return *cam;
  }

  // A chain of empty objects along a "a/b/c" path under root; the last one.
  static engine::Transform& MakePath(engine::Transform& root, std::string_view path) {
    engine::Transform* at = &root;
    std::size_t from = 0;
    while (from <= path.size()) {
      const std::size_t slash = path.find('/', from);
      const std::string name(path.substr(from, slash == std::string_view::npos ? std::string_view::npos : slash - from));
      engine::Transform* next = at->Find(name);
      at = next ? next : &engine::GameObject::Create(name, at)->transform();
      if (slash == std::string_view::npos) break;
      from = slash + 1;
    }
    return *at;
  }

  // "F3" and the like (appended, which also keeps GCC 12's -Wrestrict false alarm away).
  static std::string Named(std::string prefix, int i) {
    prefix += std::to_string(i);
    return prefix;
  }

  template <class T>
  static T* UiChild(engine::GameObject& parent, const std::string& name) {
    engine::GameObject* go = engine::GameObject::Create(name, &parent.transform());
    go->AddComponent<engine::RectTransform>();
    return go->AddComponent<T>();
  }

  // Badges of different sizes, so the native size shows which one is up.
  static std::shared_ptr<engine::Sprite> Badge(int index) {
    return engine::Sprite::Create(std::make_shared<engine::Texture2D>(10 + index, 4));
  }

  PlayerController& MakePlayer(const PlayerSetup& s = {}) {
    if (s.camera && !camera_) camera_ = &MakeCamera();
    engine::GameObject* go = engine::GameObject::Create("Player");
    go->SetActive(false);  // woken below, once her fields are set, as a loaded level does
    if (s.rigidbody) go->AddComponent<engine::Rigidbody>()->useGravity = false;
    if (s.movePart) go->AddComponent<PlayerMovePart>();
    if (s.model) {
      engine::GameObject* model = engine::GameObject::Create("Model", &go->transform());
      auto* animator = model->AddComponent<engine::Animator>();
      if (s.controller) {
        auto controller = engine::Resources::Load<engine::AnimatorController>("Characters/Controllers/Player");
        EXPECT_TRUE(controller);
        animator->set_runtimeAnimatorController(controller);
      }
      if (s.hands) {
        MakePath(model->transform(), PlayerController::handPathL).set_position({-0.6f, 1.4f, 0.2f});
        MakePath(model->transform(), PlayerController::handPathR).set_position({0.6f, 1.4f, 0.2f});
      }
    }
    if (s.canvas) {
      engine::GameObject* canvas = engine::GameObject::Create("Canvas", &go->transform());
      canvas->transform().set_localPosition({0, 4, 0});
      fill_ = UiChild<engine::Image>(*canvas, "Fill");
      fill_->type = engine::Image::Type::Filled;
      text_ = UiChild<UIText>(*canvas, "UIText");
      UiChild<engine::Image>(*canvas, "Image");
      title_ = UiChild<engine::Image>(*canvas, "Title");
    }
    auto* p = go->AddComponent<PlayerController>();
    for (int i = 0; i < s.cloths; ++i) {
      engine::GameObject* cloth = engine::GameObject::Create(Named("Cloth", i), &go->transform());
      p->Cloths.push_back(PlayerClothInfo{Badge(i), cloth});
    }
    if (s.levelup) {
      engine::GameObject* effect = engine::GameObject::Create("Levelup", &go->transform());
      effect->AddComponent<engine::ParticleSystem>()->loop = false;
      engine::GameObject::Create("Sparks", &effect->transform())->AddComponent<engine::ParticleSystem>();
      p->LevelupEftGo = effect;
    }
    p->Ordinary = {0, 4};
    p->Striking = {5, 9};
    p->Attractive = {9, 14};
    p->Heartbeat = {15, 29};
    p->Popular = {30, 49};
    p->Heartthrob = 50;
    p->InitHeartVal = s.initHearts;
    p->MaxHeartVal = s.maxHearts;
    go->SetActive(true);
    return *p;
  }

  // A gate trigger of that arithmetic (not yet touched by anyone).
  static ColliderEntity& MakeGate(ValueChangeType op, int value) {
    auto* gate = engine::GameObject::Create("Gate")->AddComponent<ColliderEntity>();
    gate->CurEntity = EntityType::爱心值;
    gate->CurItem = op;
    gate->Value = value;
    return *gate;
  }

  static engine::Animator& AnimatorOf(PlayerController& p) { return *p.PAnimator.Get(); }
  static bool ClothOn(PlayerController& p, int i) { return p.Cloths[i].ClothGo->activeSelf(); }

  TestEngineOptions options_;
  std::optional<TestEngine> world_;
  PlayerCamera* camera_ = nullptr;
  engine::Image* fill_ = nullptr;
  UIText* text_ = nullptr;
  engine::Image* title_ = nullptr;
};

}  // namespace cw::test
