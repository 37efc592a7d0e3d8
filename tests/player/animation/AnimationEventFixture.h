// AnimationEventFixture: a small package of clips and controllers for the animation-event tests,
// a headless engine on it, and the run-long registry emptied around each test. Animators are
// driven by calling their Update directly, so a test decides exactly which times are crossed.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/object/GameObject.h"
#include "platform/resources/Resources.h"
#include "player/animation/EventHandler.h"
#include "support/TestEngine.h"

namespace cw::test {

class AnimationEventFixture : public ::testing::Test {
 protected:
  AnimationEventFixture() {
    EventHandler::Instance().Clear();
    // 30 fps clips: one second, looping or not; one carrying events of its own; one 0.7 s long
    // (21 frames, a length whose float is just under 21 frames); one shorter than a frame.
    Clip("飞吻", R"("frameRate": 30, "length": 1, "loop": false)");
    Clip("走", R"("frameRate": 30, "length": 1, "loop": true)");
    Clip("旧", R"("frameRate": 30, "length": 1, "loop": false, "events": [
        {"time": 0.2, "functionName": "OnFootfall", "requireReceiver": false},
        {"time": 0.6, "functionName": "OnStep", "intParameter": 3, "requireReceiver": false}])");
    Clip("短", R"("frameRate": 30, "length": 0.7, "loop": false)");
    Clip("瞬", R"("frameRate": 30, "length": 0.02, "loop": true)");
    package_->AddFile("Resources/Controllers/Test.controller", R"({
      "name": "Test",
      "parameters": [ { "name": "walk", "type": "int", "default": 0 }, { "name": "lose", "type": "trigger" },
                      { "name": "x", "type": "bool", "default": false }, { "name": "f", "type": "float", "default": 0 } ],
      "defaultState": "idle",
      "states": [ { "name": "idle", "clip": "Clips/走" }, { "name": "kiss", "clip": "Clips/飞吻" },
                  { "name": "old", "clip": "Clips/旧" }, { "name": "short", "clip": "Clips/短" },
                  { "name": "blink", "clip": "Clips/瞬" }, { "name": "none" } ],
      "anyStateTransitions": [ { "to": "none", "conditions": [ { "parameter": "lose", "mode": "if" } ], "duration": 0 } ] })");
    // The kiss clip used by two states.
    package_->AddFile("Resources/Controllers/Reuse.controller", R"({
      "name": "Reuse", "states": [ { "name": "a", "clip": "Clips/飞吻" }, { "name": "b", "clip": "Clips/飞吻" } ] })");
    package_->WriteBuildList();  // no scenes
    world_ = std::make_unique<TestEngine>(TestEngineOptions{.packageDir = package_->path(), .useDataDir = false});
    log().Clear();  // the tests count what the registry says, not the engine's start
  }
  ~AnimationEventFixture() override {
    if (HasFailure())
      for (const auto& line : log().Lines()) std::cerr << engine::LogLevelName(line.level) << ": " << line.text << "\n";
    EventHandler::Instance().Clear();
  }

  engine::LogCapture& log() { return world_->log(); }

  engine::Animator* MakeAnimator(const std::string& name, const std::string& controller = "Controllers/Test") {
    engine::GameObject* go = engine::GameObject::Create(name);
    auto* animator = go->AddComponent<engine::Animator>();
    if (!controller.empty()) {
      auto c = engine::Resources::Load<engine::AnimatorController>(controller);
      EXPECT_TRUE(c) << controller;
      animator->set_runtimeAnimatorController(c);
    }
    return animator;
  }

  static std::shared_ptr<engine::AnimationClip> ClipOf(engine::Animator* animator, const std::string& name) {
    for (const auto& clip : animator->runtimeAnimatorController()->animationClips())
      if (clip->name() == name) return clip;
    return nullptr;
  }

  // Times of the clip's events with that function.
  static std::vector<float> EventTimes(const engine::AnimationClip& clip, const std::string& function) {
    std::vector<float> times;
    for (const auto& e : clip.events())
      if (e.functionName == function) times.push_back(e.time);
    return times;
  }

  // Moves the animator on by seconds in steps of a quarter frame at 30 fps.
  static void Advance(engine::Animator* animator, float seconds) {
    constexpr float kStep = 1.0f / 120.0f;
    while (seconds > 1e-6f) {
      const float step = std::min(seconds, kStep);
      animator->Update(step);
      seconds -= step;
    }
  }

 private:
  void Clip(const std::string& name, const std::string& fields) {
    package_->AddFile("Resources/Clips/" + name + ".anim", "{\"name\": \"" + name + "\", " + fields + "}");
  }

  std::unique_ptr<TestPackage> package_ = std::make_unique<TestPackage>();

 protected:
  std::unique_ptr<TestEngine> world_;
};

}  // namespace cw::test
