// A small animation world for the animator tests: a package with tiny clips and a controller
// written by the test, and a model object "Model" with two bones, "Hips" and "Hips/Arm".
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationEvent.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/resources/Resources.h"
#include "support/TestEngine.h"

namespace engine::animtest {

// Records the animation events it gets; answers true for the names it accepts, and runs an
// optional action on each.
class EventRecorder : public Component {
 public:
  struct Seen {
    std::string name;
    std::string clip;
    float weight;
    float normalizedTime;
    float time;
  };
  std::vector<Seen> seen;
  std::vector<std::string> accepts;
  std::function<void(const AnimationEvent&)> action;

  bool OnAnimationEvent(const AnimationEvent& e) override {
    bool mine = false;
    for (const auto& a : accepts) mine = mine || a == e.functionName;
    if (!mine) return false;
    seen.push_back({e.functionName, e.animatorClipInfo.clip ? e.animatorClipInfo.clip->name() : "",
                    e.animatorClipInfo.weight, e.animatorStateInfo.normalizedTime, e.time});
    if (action) action(e);
    return true;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& s : seen) out.push_back(s.name);
    return out;
  }
};

// Hips position from (0,0,0) to to, and Arm rotation from 0 to armDegrees about x, over length.
inline std::string MoveClip(const std::string& name, float length, bool loop, const std::string& to,
                            float armDegrees = 0, const std::string& events = "[]") {
  return R"({"name": ")" + name + R"(", "frameRate": 30, "length": )" + std::to_string(length) +
         R"(, "loop": )" + (loop ? "true" : "false") + R"(, "events": )" + events + R"(,
    "bones": [
      {"path": "Hips", "position": {"times": [0, )" + std::to_string(length) + R"(], "values": [[0, 0, 0], )" + to + R"(]}},
      {"path": "Hips/Arm", "rotation": {"times": [0, )" + std::to_string(length) + R"(], "euler": [[0, 0, 0], [)" +
         std::to_string(armDegrees) + R"(, 0, 0]]}},
      {"path": "Missing/Bone", "position": {"times": [0], "values": [[9, 9, 9]]}}
    ]})";
}

// One still pose: Hips at p.
inline std::string PoseClip(const std::string& name, const std::string& p, const std::string& events = "[]") {
  return R"({"name": ")" + name + R"(", "length": 1, "loop": true, "events": )" + events +
         R"(, "bones": [{"path": "Hips", "position": {"times": [0], "values": [)" + p + R"(]}}]})";
}

class AnimationWorld : public ::testing::Test {
 protected:
  // Files are added before the engine starts: call Start() once they are in.
  void AddClip(const std::string& name, const std::string& json) { pkg_.AddFile("Resources/Clips/" + name + ".anim", json); }
  void AddController(const std::string& name, const std::string& json) {
    pkg_.AddFile("Resources/Controllers/" + name + ".controller", json);
  }
  void Start() {
    pkg_.WriteBuildList();
    te_ = std::make_unique<cw::test::TestEngine>(cw::test::TestEngineOptions{.packageDir = pkg_.path(), .useDataDir = false});
  }

  // The model with its bones and an animator playing the controller.
  Animator* MakeModel(const std::string& controller, const std::string& name = "Model") {
    model_ = GameObject::Create(name);
    hips_ = GameObject::Create("Hips", &model_->transform());
    arm_ = GameObject::Create("Arm", &hips_->transform());
    recorder_ = model_->AddComponent<EventRecorder>();
    Animator* a = model_->AddComponent<Animator>();
    if (!controller.empty()) {
      a->controller = Resources::Load<AnimatorController>("Controllers/" + controller);
      EXPECT_TRUE(a->controller) << controller;
    }
    return a;
  }

  static std::string StateOf(const Animator& a) {
    const auto& infos = a.GetCurrentAnimatorClipInfo(0);
    return infos.empty() || !infos[0].clip ? "" : infos[0].clip->name();
  }

  engine::LogCapture& log() { return te_->log(); }

  cw::test::TestPackage pkg_;
  std::unique_ptr<cw::test::TestEngine> te_;
  GameObject* model_ = nullptr;
  GameObject* hips_ = nullptr;
  GameObject* arm_ = nullptr;
  EventRecorder* recorder_ = nullptr;
};

}  // namespace engine::animtest
