// Two headless engines built from the same scene, seed and input script, run one after the other
// in one process for the same number of frames, end in exactly the same state: same objects,
// same positions to the bit, same log. The scene has a walker steered by taps, coins made from a
// template at random, a ball rolling through a trigger gate and an animated figure, so the
// physics world, the animators, routines, input, random numbers and the clock all take part.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/app/Engine.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/resources/Prefab.h"
#include "platform/resources/Resources.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Scene.h"
#include "platform/serialize/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "support/TestEngine.h"

namespace engine {
namespace {

// Runs along +z, switches lanes on taps, eases sideways with SmoothDamp and drops coins from a
// template at random lanes every quarter second of game time.
class Walker : public Component {
 public:
  float speed = 3;
  ObjectRef<GameObject> coinHolder;
  std::shared_ptr<Prefab> coin;
  int lane = 0;
  Vector3 velocity{0};
  int fixedTicks = 0;

  void Start() override { StartCoroutine(Spawn()); }
  void FixedUpdate() override { ++fixedTicks; }
  void Update() override {
    if (Input::GetMouseButtonDown(0)) {
      lane = Input::mousePosition().x < 270 ? std::max(-1, lane - 1) : std::min(1, lane + 1);
      Log::Info("lane " + std::to_string(lane) + " at frame " + std::to_string(Time::frameCount()));
    }
    Vector3 p = transform().position();
    p = math::SmoothDamp(p, Vector3(lane * 2.0f, p.y, p.z), velocity, 0.2f, 10.0f, Time::deltaTime());
    p.z += speed * Time::deltaTime();
    transform().set_position(p);
  }
  Routine Spawn() {
    for (;;) {
      co_await Seconds{0.25};
      GameObject* c = GameObject::Instantiate(*coin, &coinHolder->transform());
      const float x = static_cast<float>(Random::Range(-1, 2)) * 2.0f;
      c->transform().set_localPosition({x, Random::Range(0.0f, 1.0f), transform().position().z + 5});
      c->transform().Rotate({0, Random::Range(0.0f, 360.0f), 0});
      Log::Info("coin " + std::to_string(static_cast<int>(x)) + " at frame " + std::to_string(Time::frameCount()));
    }
  }
};

// Collects coins the walker passes.
class Collector : public Component {
 public:
  ObjectRef<Walker> walker;
  int collected = 0;
  void LateUpdate() override {
    for (GameObject* c : gameObject().ChildObjects()) {
      if (c->IsDestroying()) continue;
      const Vector3 d = c->transform().position() - walker->transform().position();
      if (std::abs(d.z) < 0.3f && std::abs(d.x) < 0.8f) {
        ++collected;
        Log::Info("collected " + std::to_string(collected));
        GameObject::Destroy(c);
      } else if (d.z < -2) {
        GameObject::Destroy(c);
      }
    }
  }
};

// Logs whatever enters its trigger.
class Gate : public Component {
 public:
  void OnTriggerEnter(Collider& other) override {
    Log::Info("gate entered by " + other.gameObject().name() + " at frame " + std::to_string(Time::frameCount()));
  }
};

std::string Describe(const GameObject& go, int depth) {
  char pos[160];
  const Vector3 p = go.transform().position();
  const Quaternion q = go.transform().rotation();
  // %a: every bit of the float, not a rounded decimal.
  std::snprintf(pos, sizeof pos, " (%a %a %a) [%a %a %a %a]", p.x, p.y, p.z, q.w, q.x, q.y, q.z);
  std::string out = std::string(depth * 2, ' ') + go.name() + pos + (go.activeSelf() ? "" : " off") + "\n";
  for (GameObject* child : go.ChildObjects()) out += Describe(*child, depth + 1);
  return out;
}

struct RunResult {
  std::string summary;
  int fixedTicks = 0;
  int collected = 0;
};

// Taps left or right on given frames.
const std::map<int, float> kScript = {{20, 100}, {45, 400}, {46, 400}, {90, 100}, {150, 400}, {151, 100}, {200, 400}};

RunResult RunLevel(const cw::test::TestPackage& pkg, std::uint32_t seed, int frames) {
  cw::test::TestEngine te({.packageDir = pkg.path(), .useDataDir = false});
  // Each run registers the test's types in its own engine, as a program does.
  ComponentRegistry::Register<Walker>("Walker")
      .Field("speed", &Walker::speed)
      .Field("coinHolder", &Walker::coinHolder)
      .Field("coin", &Walker::coin);
  ComponentRegistry::Register<Collector>("Collector").Field("walker", &Collector::walker);
  ComponentRegistry::Register<Gate>("Gate");
  Random::InitState(seed);
  te.engine().sceneManager().LoadSceneAsync("Level");
  for (int f = 1; f <= frames; ++f) {
    if (auto it = kScript.find(f); it != kScript.end()) {
      Input::InjectPointerDown({it->second, 300});
      Input::InjectPointerUp({it->second, 300});
    }
    te.Step();
  }
  RunResult r;
  char clock[96];
  std::snprintf(clock, sizeof clock, "frames %lld time %a realtime %a\n", Time::frameCount(), Time::time(), Time::realtimeSinceStartup());
  r.summary = clock;
  for (GameObject* root : te.engine().activeScene()->GetRootGameObjects()) r.summary += Describe(*root, 0);
  for (const auto& line : te.log().Lines()) r.summary += std::string(LogLevelName(line.level)) + ": " + line.text + "\n";
  if (auto* w = GameObject::Find("Walker")) {
    r.fixedTicks = w->GetComponent<Walker>()->fixedTicks;
    r.collected = GameObject::Find("Coins")->GetComponent<Collector>()->collected;
  }
  return r;
}

class EngineDeterminismTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pkg_.AddTemplate("Prefab/Coin", R"({"object": {"name": "Coin", "children": [{"name": "Sparkle", "position": [0, 0.5, 0]}]}})");
    // The figure sways its hips and swings an arm, then spins once and goes back to swaying.
    pkg_.AddFile("Resources/Clips/Sway.anim", R"({"name": "Sway", "length": 0.8, "loop": true, "bones": [
        {"path": "Hips", "position": {"times": [0, 0.4, 0.8], "values": [[0, 1, 0], [0.3, 1.1, 0], [0, 1, 0]]}},
        {"path": "Hips/Arm", "rotation": {"times": [0, 0.8], "euler": [[0, 0, 0], [70, 0, 10]]}}]})");
    pkg_.AddFile("Resources/Clips/Spin.anim", R"({"name": "Spin", "length": 0.5, "loop": false, "bones": [
        {"path": "Hips", "rotation": {"times": [0, 0.5], "euler": [[0, 0, 0], [0, 180, 0]]}}]})");
    pkg_.AddFile("Resources/Controllers/Figure.controller", R"({"name": "Figure", "defaultState": "sway",
        "states": [{"name": "sway", "clip": "Clips/Sway"}, {"name": "spin", "clip": "Clips/Spin"}],
        "transitions": [{"from": "sway", "to": "spin", "hasExitTime": true, "exitTime": 2.5, "duration": 0.2},
                        {"from": "spin", "to": "sway", "hasExitTime": true, "exitTime": 1, "duration": 0.1}]})");
    pkg_.AddScene("Level", R"({"name": "Level", "objects": [
        {"name": "Walker", "components": [{"type": "Walker", "fields": {
           "speed": 4, "coinHolder": {"ref": "Coins"}, "coin": {"asset": "Prefab/Coin"}}}]},
        {"name": "Coins", "components": [{"type": "Collector", "fields": {"walker": {"ref": "Walker"}}}]},
        {"name": "Ground", "position": [0, -0.5, 50], "components": [{"type": "BoxCollider", "fields": {"size": [20, 1, 200]}}]},
        {"name": "Ball", "position": [0.3, 3, 1], "components": [
           {"type": "Rigidbody", "fields": {"mass": 1, "velocity": [0.4, 0, 3]}},
           {"type": "SphereCollider", "fields": {"radius": 0.5}}]},
        {"name": "Gate", "position": [0, 1, 6], "components": [
           {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [20, 4, 1]}}, {"type": "Gate"}]},
        {"name": "Figure", "position": [3, 0, 4], "components": [{"type": "Animator", "fields": {"controller": {"asset": "Controllers/Figure"}}}],
         "children": [{"name": "Hips", "children": [{"name": "Arm", "position": [0.4, 0.5, 0]}]}]}]})");
  }
  cw::test::TestPackage pkg_;
};

TEST_F(EngineDeterminismTest, TheSameSceneSeedAndInputGiveTheSameRun) {
  const RunResult a = RunLevel(pkg_, 42, 300);
  const RunResult b = RunLevel(pkg_, 42, 300);
  EXPECT_EQ(a.summary, b.summary);
  EXPECT_EQ(a.fixedTicks, 250);  // 300 frames of 1/60 s is 5 s of 0.02 s steps
  EXPECT_EQ(a.fixedTicks, b.fixedTicks);
  EXPECT_EQ(a.collected, b.collected);
  // The run did something worth comparing.
  EXPECT_NE(a.summary.find("lane -1 at frame 20"), std::string::npos) << a.summary;
  EXPECT_NE(a.summary.find("coin "), std::string::npos);
  EXPECT_NE(a.summary.find("Coin(Clone)"), std::string::npos);
  EXPECT_NE(a.summary.find("gate entered by Ball at frame "), std::string::npos) << a.summary;
}

TEST_F(EngineDeterminismTest, AnotherSeedGivesAnotherRun) {
  EXPECT_NE(RunLevel(pkg_, 42, 120).summary, RunLevel(pkg_, 43, 120).summary);
}

}  // namespace
}  // namespace engine
