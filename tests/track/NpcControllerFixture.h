// NpcControllerFixture: characters on the game's own controllers (the man's and the woman's),
// built in code, on a headless engine with the packaged data; the run-long animation-event
// registry is emptied around each test.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "player/PlayerController.h"
#include "player/PlayerMovePart.h"
#include "player/animation/EventHandler.h"
#include "support/TestEngine.h"
#include "track/ColliderEntity.h"
#include "track/NpcController.h"
#include "ui/UIText.h"

namespace cw::test {

class NpcControllerFixture : public ::testing::Test {
 protected:
  NpcControllerFixture() { EventHandler::Instance().Clear(); }
  ~NpcControllerFixture() override {
    if (HasFailure())
      for (const auto& line : te_.log().Lines()) std::cerr << engine::LogLevelName(line.level) << ": " << line.text << "\n";
    EventHandler::Instance().Clear();
  }

  // A bone chain along a path of names under parent; the last bone.
  static engine::Transform* Bones(engine::Transform* parent, const std::string& path) {
    for (size_t start = 0; start <= path.size();) {
      const size_t end = std::min(path.find('/', start), path.size());
      parent = &engine::GameObject::Create(path.substr(start, end - start), parent)->transform();
      start = end + 1;
    }
    return parent;
  }

  static std::shared_ptr<engine::Prefab> Template(const std::string& name) {
    return std::make_shared<engine::Prefab>(engine::Json{{"name", name}}, "test template " + name);
  }

  // The heroine as the characters see her: her position and facing, hearts, walking speed, right
  // hand, followers, animator and effect templates. Facing +z at the origin unless moved.
  PlayerController& MakePlayer(int hearts = 5, engine::Vector3 at = {0, 0, 0}) {
    engine::GameObject* go = engine::GameObject::Create("Player");
    go->SetActive(false);
    go->transform().set_position(at);
    engine::GameObject* model = engine::GameObject::Create("Model", &go->transform());
    model->AddComponent<engine::Animator>()->set_runtimeAnimatorController(
        engine::Resources::Load<engine::AnimatorController>("Characters/Controllers/Player"));
    engine::Transform* hand = Bones(&model->transform(), PlayerController::handPathR);
    hand->set_localPosition({0.5f, 1.5f, 0});
    go->AddComponent<PlayerMovePart>();
    auto* p = go->AddComponent<PlayerController>();
    go->SetActive(true);
    p->heartVal = hearts;
    p->CanInput = true;
    p->handTrR = hand;
    p->HeartTime = 0.1f;
    p->HeartGo = Template("Heart");
    p->HeartEffectGo = Template("KissHeart");
    p->HeartMoveEffectGo = Template("Burst");
    p->FollowEftGo = Template("FollowEft");
    return *p;
  }

  // The live objects at the root of the scene with that name.
  std::vector<engine::GameObject*> Roots(const std::string& name) {
    std::vector<engine::GameObject*> out;
    for (engine::GameObject* go : te_.engine().sceneManager().GetActiveScene()->GetRootGameObjects())
      if (go->name() == name && !go->IsDestroying()) out.push_back(go);
    return out;
  }

  // A character with its model (the animator) as a child; a woman also gets her right hand and
  // her counter. Made switched off and woken once its level data is set, as a scene does.
  NpcController& Character(const std::string& name, bool woman, engine::Vector3 at = {0, 0, 0}, int hearts = 1) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->SetActive(false);
    go->transform().set_position(at);
    engine::GameObject* model = engine::GameObject::Create("Model", &go->transform());
    auto* animator = model->AddComponent<engine::Animator>();
    animator->set_runtimeAnimatorController(
        engine::Resources::Load<engine::AnimatorController>(woman ? "Characters/Controllers/NpcWoman" : "Characters/Controllers/NpcMan"));
    if (woman) {
      Bones(&model->transform(), PlayerController::handPathR)->set_localPosition({0.5f, 1.5f, 0});
      engine::GameObject* canvas = engine::GameObject::Create("Canvas", &go->transform());
      engine::GameObject::Create("UIText", &canvas->transform())->AddComponent<UIText>();
    }
    auto* npc = go->AddComponent<NpcController>();
    npc->IsWoman = woman;
    npc->NpcHearts = hearts;
    go->SetActive(true);
    return *npc;
  }

  ColliderEntity& Spot(EntityType kind, NpcController& npc) {
    auto* spot = engine::GameObject::Create("Spot")->AddComponent<ColliderEntity>();
    spot->CurEntity = kind;
    spot->NpcTr = &npc;
    return *spot;
  }

  static engine::Animator& AnimatorOf(NpcController& npc) { return *npc.PAnimator.Get(); }
  static std::string CurrentState(NpcController& npc) { return CurrentState(*npc.PAnimator.Get()); }
  // The first clip playing on the base layer.
  static std::string CurrentState(engine::Animator& animator) {
    const auto& clips = animator.GetCurrentAnimatorClipInfo(0);
    return clips.empty() || !clips.front().clip ? std::string() : clips.front().clip->name();
  }
  // Frames at the headless frame time until that many seconds of game time have passed.
  void Run(float seconds) { te_.Step(static_cast<int>(seconds * 60 + 0.5f)); }

  TestEngine te_;
};

}  // namespace cw::test
