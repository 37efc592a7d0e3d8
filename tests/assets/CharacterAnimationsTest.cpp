// The packaged character clips and controllers: every clip and controller loads, every clip the
// game's code looks up is in the controller that code uses, with the frames its callbacks need,
// and the controllers take the transitions the game's animator parameters drive.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/AnimatorStateInfo.h"
#include "platform/log/LogCapture.h"
#include "platform/object/GameObject.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/object/Transform.h"
#include "platform/resources/Prefab.h"
#include "platform/resources/Resources.h"
#include "player/animation/EventExtension.h"
#include "support/RunProgram.h"
#include "support/TestEngine.h"

namespace {

using engine::AnimationClip;
using engine::Animator;
using engine::AnimatorController;
using engine::GameObject;

const std::vector<std::string> kWalks = {"一阶段走", "二阶段走", "三阶段走", "四阶段走"};
// Index k - 1 is the clip that kiss value k selects: 2s - 1 right, 2s left, of walk stage s.
const std::vector<std::string> kKisses = {"一阶段右飞吻", "一阶段左飞吻", "二阶段右飞吻", "二阶段左飞吻",
                                          "三阶段右飞吻", "三阶段左飞吻", "四阶段右飞吻", "四阶段左飞吻"};

std::string Errors(const engine::LogCapture& log) {
  std::string out;
  for (const auto& line : log.Lines())
    if (line.level == engine::LogLevel::Error || line.level == engine::LogLevel::Warning) out += line.text + "\n";
  return out;
}

std::shared_ptr<AnimatorController> LoadController(const std::string& name) {
  return engine::Resources::Load<AnimatorController>("Characters/Controllers/" + name);
}

// How many of the controller's clips are called name (the game's event registry wants one).
int ClipCount(const AnimatorController& c, const std::string& name) {
  int n = 0;
  for (const auto& clip : c.animationClips()) n += clip && clip->name() == name ? 1 : 0;
  return n;
}

const AnimationClip* FindClip(const AnimatorController& c, const std::string& name) {
  for (const auto& clip : c.animationClips())
    if (clip && clip->name() == name) return clip.get();
  return nullptr;
}

// The whole frames of a clip, as the game's event registry counts them.
int TotalFrames(const AnimationClip& clip) { return static_cast<int>(clip.frameRate() * clip.length()); }

TEST(CharacterAnimations, EveryControllerLoadsWithAllItsClipsAtThirtyFramesASecond) {
  cw::test::TestEngine te;
  for (const char* name : {"Player", "NpcMan", "NpcWoman"}) {
    SCOPED_TRACE(name);
    auto c = LoadController(name);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->name(), name);
    ASSERT_EQ(c->animationClips().size(), c->states().size());
    for (const auto& clip : c->animationClips()) {
      ASSERT_TRUE(clip);
      EXPECT_EQ(clip->frameRate(), 30) << clip->name();
      EXPECT_GT(clip->length(), 0) << clip->name();
      EXPECT_FALSE(clip->bones().empty()) << clip->name();
      EXPECT_EQ(ClipCount(*c, clip->name()), 1) << clip->name() << " is used by more than one state";
    }
    ASSERT_GE(c->defaultState(), 0);
    EXPECT_EQ(c->states()[c->defaultState()].name, "idle");
  }
  EXPECT_EQ(Errors(te.log()), "");
}

// The bone paths under a model object ("Bip001", "Bip001/Bip001 Pelvis", ...).
void BonePaths(const engine::Transform& t, const std::string& prefix, std::set<std::string>& out) {
  for (const engine::Transform* child : t.children()) {
    const std::string name = child->gameObject().name();
    if (name.rfind("Bip001", 0) != 0) continue;
    const std::string path = prefix.empty() ? name : prefix + "/" + name;
    out.insert(path);
    BonePaths(*child, path, out);
  }
}

// A bone that one clip turns and the next one leaves alone would keep the old turn, so every clip
// keys the rotation of every bone.
TEST(CharacterAnimations, EveryClipKeysEveryBoneSoNothingStaysFromTheClipBefore) {
  cw::test::TestEngine te;
  auto prefab = engine::Resources::Load<engine::Prefab>("Characters/Player");
  ASSERT_TRUE(prefab);
  GameObject* go = GameObject::Instantiate(*prefab);
  std::set<std::string> bones;
  BonePaths(go->GetComponentsInChildren<Animator>().front()->transform(), "", bones);
  ASSERT_EQ(bones.size(), 23u);
  for (const char* name : {"Player", "NpcMan", "NpcWoman"}) {
    auto c = LoadController(name);
    ASSERT_TRUE(c);
    for (const auto& clip : c->animationClips()) {
      std::set<std::string> keyed;
      for (const auto& b : clip->bones())
        if (!b.rotation.empty()) keyed.insert(b.path);
      EXPECT_EQ(keyed, bones) << clip->name();
    }
  }
}

struct FramePoint {
  const char* controller;
  std::string clip;
  int frame;  // -1: only needs to exist (a start or completion callback, or a state played by name)
};

// Every (clip, frame) the game's code attaches a callback to, and the states it plays by name.
std::vector<FramePoint> GamePoints() {
  std::vector<FramePoint> out;
  for (const auto& w : kWalks) out.push_back({"Player", w, -1});
  for (const char* s : {"对决1", "对决2", "失败", "跳舞", "idle", "垂头丧气待机"}) out.push_back({"Player", s, -1});
  for (const auto& k : kKisses) out.push_back({"Player", k, 18});
  out.push_back({"Player", "对决1循环", 19});
  out.push_back({"Player", "对决2循环", 13});
  for (const char* s : {"接吻", "拥抱", "情侣抱在一起欢呼", "对决1", "对决2", "生气跺脚", "失败", "女王胜利飞吻", "idle",
                        "idle2", "walk"})
    out.push_back({"NpcWoman", s, -1});
  for (const auto& w : kWalks) out.push_back({"NpcWoman", w, -1});
  out.push_back({"NpcWoman", "对决2循环", 19});
  out.push_back({"NpcWoman", "女王胜利飞吻", 10});
  for (const char* s : {"接吻", "拥抱", "情侣抱在一起欢呼", "walk", "walk2", "终点动画1（女王npc胜利）", "终点动画2",
                        "终点动画3", "idle", "idle2"})
    out.push_back({"NpcMan", s, -1});
  return out;
}

TEST(CharacterAnimations, EveryClipTheGameNamesIsInItsControllerWithTheFramesItsCallbacksNeed) {
  cw::test::TestEngine te;
  std::map<std::string, std::shared_ptr<AnimatorController>> controllers;
  for (const char* name : {"Player", "NpcMan", "NpcWoman"}) ASSERT_TRUE(controllers[name] = LoadController(name));
  for (const FramePoint& p : GamePoints()) {
    SCOPED_TRACE(std::string(p.controller) + " " + p.clip);
    const auto& c = controllers.at(p.controller);
    EXPECT_GE(c->FindState(p.clip), 0) << "no state";
    const AnimationClip* clip = FindClip(*c, p.clip);
    ASSERT_TRUE(clip) << "no clip";
    EXPECT_EQ(ClipCount(*c, p.clip), 1);
    // A callback frame lies inside the clip, with room after it (the completion is a later frame).
    if (p.frame >= 0) {
      EXPECT_GT(TotalFrames(*clip), p.frame);
    }
  }
}

TEST(CharacterAnimations, KissesReleaseAtFrameEighteenAndCompleteAtTheirEndWithoutLooping) {
  cw::test::TestEngine te;
  auto c = LoadController("Player");
  ASSERT_TRUE(c);
  for (const auto& k : kKisses) {
    SCOPED_TRACE(k);
    const AnimationClip* clip = FindClip(*c, k);
    ASSERT_TRUE(clip);
    EXPECT_FALSE(clip->isLooping());
    EXPECT_GE(clip->length(), 1.1f);
    // The completion callback goes at frame (frames of the clip): that time must be the clip's end.
    EXPECT_NEAR(TotalFrames(*clip) / clip->frameRate(), clip->length(), 1e-4);
  }
}

TEST(CharacterAnimations, LoopsLoopAndOneShotsStop) {
  cw::test::TestEngine te;
  const std::vector<std::string> oneShots = {"对决1", "对决2", "失败", "生气跺脚", "女王胜利飞吻"};
  for (const char* name : {"Player", "NpcMan", "NpcWoman"}) {
    auto c = LoadController(name);
    ASSERT_TRUE(c);
    for (const auto& s : c->states()) {
      bool oneShot = std::find(oneShots.begin(), oneShots.end(), s.name) != oneShots.end() ||
                     std::find(kKisses.begin(), kKisses.end(), s.name) != kKisses.end();
      EXPECT_EQ(s.looping(), !oneShot) << name << " " << s.name;
    }
  }
}

TEST(CharacterAnimations, TheCommittedClipsAndControllersAreWhatTheGeneratorsWrite) {
  for (const char* tool : {"make_clips.py", "make_controllers.py"}) {
    const auto out =
        cw::test::RunShell(std::string("python3 " CHARMWALK_SOURCE_DIR "/tools/characters/") + tool + " --check 2>&1");
    EXPECT_EQ(out.code, 0) << tool << ": " << out.text;
  }
}

// A controller on a bare model object (the bones do not matter to the state machine).
class ControllerDrive : public ::testing::Test {
 protected:
  void Make(const std::string& controller) {
    GameObject* model = GameObject::Create("Model");
    animator_ = model->AddComponent<Animator>();
    animator_->controller = LoadController(controller);
    ASSERT_TRUE(animator_->controller);
    Run(0.05f);
  }
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += 1 / 30.0f) animator_->Update(1 / 30.0f);
  }
  // The state playing, or being faded to.
  std::string State() const {
    const engine::AnimatorStateInfo info =
        animator_->IsInTransition(0) ? animator_->GetNextAnimatorStateInfo(0) : animator_->GetCurrentAnimatorStateInfo(0);
    for (const auto& s : animator_->controller->states())
      if (info.IsName(s.name)) return s.name;
    return "";
  }
  float Length(const std::string& state) const {
    const int i = animator_->controller->FindState(state);
    return i < 0 ? 0 : animator_->controller->states()[i].clip->length();
  }
  // What the code does when a walk clip starts.
  void WalkTo(int stage) {
    animator_->SetInteger("walk", stage);
    Run(0.05f);
    animator_->SetInteger("walk", 0);
    Run(0.3f);
  }

  cw::test::TestEngine te_;
  Animator* animator_ = nullptr;
};

TEST_F(ControllerDrive, PlayerWalkValueSelectsItsStageFromIdleAndFromAnotherStage) {
  Make("Player");
  EXPECT_EQ(State(), "idle");
  for (int s : {1, 3, 2, 4, 1}) {
    WalkTo(s);
    EXPECT_EQ(State(), kWalks[s - 1]) << s;
  }
  animator_->Play("垂头丧气待机");
  Run(0.1f);
  WalkTo(2);
  EXPECT_EQ(State(), "二阶段走");
}

TEST_F(ControllerDrive, PlayerKissValueSelectsItsKissAndTheCompletedKissGoesBackToTheWalk) {
  Make("Player");
  for (int k = 1; k <= 8; ++k) {
    SCOPED_TRACE(k);
    const int stage = (k + 1) / 2;
    WalkTo(stage);
    animator_->SetInteger("battlekiss", k);
    Run(0.05f);
    animator_->SetInteger("battlekiss", 0);  // the code's kiss-start callback
    EXPECT_EQ(State(), kKisses[k - 1]);
    Run(Length(kKisses[k - 1]));
    EXPECT_EQ(State(), kKisses[k - 1]) << "a kiss holds until the code restores the walk";
    animator_->SetInteger("walk", stage);  // the code's kiss-completion callback
    Run(0.3f);
    EXPECT_EQ(State(), kWalks[stage - 1]);
  }
}

TEST_F(ControllerDrive, PlayerWalkValueLeftOverDoesNotCutAKissBeforeItsRelease) {
  Make("Player");
  WalkTo(2);
  animator_->SetInteger("walk", 2);  // set again while that walk plays: no restart resets it at once
  Run(0.1f);
  animator_->SetInteger("battlekiss", 4);
  Run(0.05f);
  animator_->SetInteger("battlekiss", 0);
  Run(18 / 30.0f);
  EXPECT_EQ(State(), "二阶段左飞吻");
}

TEST_F(ControllerDrive, PlayerDuelEntersItsStanceThenItsLoopAndWalksOnAfterwards) {
  Make("Player");
  WalkTo(1);
  animator_->Play("idle");
  animator_->SetInteger("battle", 1);
  Run(0.05f);
  animator_->SetInteger("battle", 0);
  EXPECT_EQ(State(), "对决1");
  Run(Length("对决1") + 0.2f);
  EXPECT_EQ(State(), "对决1循环");
  Run(3);
  EXPECT_EQ(State(), "对决1循环");
  WalkTo(3);
  EXPECT_EQ(State(), "三阶段走");
}

TEST_F(ControllerDrive, PlayerTriggersLoseDanceAndWinFromAWalk) {
  for (const auto& [trigger, state] : std::vector<std::pair<std::string, std::string>>{
           {"lose", "失败"}, {"dance", "跳舞"}, {"win", "胜利坐下"}}) {
    SCOPED_TRACE(trigger);
    Make("Player");
    WalkTo(2);
    animator_->SetTrigger(trigger);
    Run(0.5f);
    EXPECT_EQ(State(), state);
    Run(3);
    EXPECT_EQ(State(), state) << "stays";
  }
}

TEST_F(ControllerDrive, PlayerWinIsATriggerSoTheResultsIntegerKeepsTheDance) {
  Make("Player");
  animator_->SetTrigger("dance");
  Run(0.5f);
  animator_->SetInteger("idle", 0);
  animator_->SetInteger("win", 1);
  Run(0.5f);
  EXPECT_EQ(State(), "跳舞");
}

TEST_F(ControllerDrive, NpcTriggersPlayTheirClipsAndOneShotsStandAgain) {
  struct Case {
    const char* controller;
    const char* trigger;
    const char* state;
    const char* after;  // the state once the clip has played, "" when it stays
  };
  for (const Case& c : std::vector<Case>{{"NpcWoman", "kiss", "接吻", ""},
                                         {"NpcMan", "kiss", "接吻", ""},
                                         {"NpcMan", "hug", "拥抱", ""},
                                         {"NpcWoman", "hug1", "情侣抱在一起欢呼", ""},
                                         {"NpcMan", "hug1", "情侣抱在一起欢呼", ""},
                                         {"NpcWoman", "angry", "生气跺脚", "idle"},
                                         {"NpcWoman", "npcwin", "女王胜利飞吻", "idle2"},
                                         {"NpcWoman", "lose", "失败", ""}}) {
    SCOPED_TRACE(std::string(c.controller) + " " + c.trigger);
    Make(c.controller);
    animator_->SetTrigger(c.trigger);
    Run(0.1f);
    EXPECT_EQ(State(), c.state);
    Run(Length(c.state) + 0.5f);
    EXPECT_EQ(State(), *c.after ? c.after : c.state);
  }
}

TEST_F(ControllerDrive, NpcDuelWalkAwayAndEndValues) {
  Make("NpcWoman");
  animator_->Play("idle2");
  animator_->SetInteger("battle", 2);
  Run(0.05f);
  animator_->SetInteger("battle", 0);
  EXPECT_EQ(State(), "对决2");
  Run(Length("对决2") + 0.2f);
  EXPECT_EQ(State(), "对决2循环");

  Make("NpcMan");
  animator_->Play("walk");
  animator_->SetInteger("walk", 2);
  Run(0.05f);
  animator_->SetInteger("walk", 0);
  Run(0.3f);
  EXPECT_EQ(State(), "walk2");
  for (int e = 1; e <= 3; ++e) {
    animator_->Play("idle");
    animator_->SetInteger("end", e);
    Run(0.05f);
    animator_->SetInteger("end", 0);
    Run(0.5f);
    EXPECT_EQ(State(), e == 1 ? "终点动画1（女王npc胜利）" : "终点动画" + std::to_string(e));
  }
}

TEST_F(ControllerDrive, NpcLaidDownStaysDownWhateverComesLater) {
  for (int b = 1; b <= 3; ++b) {
    SCOPED_TRACE(b);
    Make("NpcMan");
    animator_->Play("walk");
    animator_->SetInteger("bridge", b);  // never reset
    Run(0.5f);
    EXPECT_EQ(State(), "bridge" + std::to_string(b));
    animator_->SetTrigger("lose");
    animator_->SetInteger("walk", 2);
    animator_->SetInteger("end", 1);
    Run(1);
    EXPECT_EQ(State(), "bridge" + std::to_string(b));
  }
}

// The game's own wiring (its clip callbacks through the event facility) on the real controller.
TEST_F(ControllerDrive, PlayerKissAndDuelCallbacksFireAtTheirFramesAndTheKissHandsBackToTheWalk) {
  Make("Player");
  int released = 0, thrown = 0;
  for (const auto& w : kWalks)
    cw::EventExtension::SetTarget(animator_, w)->OnStart(cw::AnimationCallback("walk0", [this](const auto&) {
      animator_->SetInteger("walk", 0);
    }));
  for (const auto& k : kKisses) {
    auto start = cw::EventExtension::SetTarget(animator_, k);
    ASSERT_TRUE(start->OnStart(cw::AnimationCallback("kiss0", [this](const auto&) { animator_->SetInteger("battlekiss", 0); })));
    ASSERT_TRUE(start->OnCompleted(cw::AnimationCallback("walkOn", [this](const auto&) { animator_->SetInteger("walk", 2); })));
    ASSERT_TRUE(cw::EventExtension::SetTarget(animator_, k, 18)->OnProcess(cw::AnimationCallback("release", [&](const auto&) { ++released; })));
  }
  cw::EventExtension::SetTarget(animator_, "对决1")->OnStart(cw::AnimationCallback("battle0", [this](const auto&) {
    animator_->SetInteger("battle", 0);
  }));
  ASSERT_TRUE(cw::EventExtension::SetTarget(animator_, "对决1循环", 19)->OnProcess(cw::AnimationCallback("throw", [&](const auto&) { ++thrown; })));
  ASSERT_TRUE(cw::EventExtension::SetTarget(animator_, "对决2循环", 13)->OnProcess(cw::AnimationCallback("throw2", [&](const auto&) {})));

  animator_->SetInteger("walk", 2);
  Run(0.5f);
  EXPECT_EQ(State(), "二阶段走");
  EXPECT_EQ(animator_->GetInteger("walk"), 0);
  animator_->SetInteger("battlekiss", 4);
  Run(0.3f);
  EXPECT_EQ(State(), "二阶段左飞吻");
  EXPECT_EQ(animator_->GetInteger("battlekiss"), 0);
  Run(1.5f);
  EXPECT_EQ(released, 1);
  EXPECT_EQ(State(), "二阶段走");

  animator_->Play("idle");
  animator_->SetInteger("battle", 1);
  Run(0.5f + 3.0f);
  EXPECT_EQ(State(), "对决1循环");
  EXPECT_EQ(animator_->GetInteger("battle"), 0);
  EXPECT_GE(thrown, 2);
  EXPECT_LE(thrown, 3);
  EXPECT_EQ(Errors(te_.log()), "");
}

// The poses on a real character: lying poses lie on the ground, the seated one sits.
class CharacterPose : public ::testing::Test {
 protected:
  void SetUp() override { Load("Man"); }
  void Load(const std::string& character) {
    auto prefab = engine::Resources::Load<engine::Prefab>("Characters/" + character);
    ASSERT_TRUE(prefab);
    GameObject* go = GameObject::Instantiate(*prefab);
    ASSERT_TRUE(go);
    auto animators = go->GetComponentsInChildren<Animator>();
    ASSERT_FALSE(animators.empty());
    animator_ = animators.front();
    model_ = &animator_->transform();
    hips_ = model_->Find("Bip001");
    ASSERT_TRUE(hips_);
  }
  engine::Transform* Bone(const std::string& path) {
    engine::Transform* t = model_->Find(path);
    EXPECT_TRUE(t) << path;
    return t;
  }
  void Play(const std::string& state) {
    animator_->Play(state);
    for (int i = 0; i < 10; ++i) animator_->Update(1 / 30.0f);
  }
  // Height and depth of a bone relative to the model object.
  engine::Vector3 Local(engine::Transform* t) {
    return model_->InverseTransformPoint(t->position());
  }

  cw::test::TestEngine te_;
  Animator* animator_ = nullptr;
  engine::Transform* model_ = nullptr;
  engine::Transform* hips_ = nullptr;
};

TEST_F(CharacterPose, PlanksAndStairStepsLieFlatAlongTheRoadOnTheGround) {
  const std::string head = "Bip001/Bip001 Pelvis/Bip001 Spine/Bip001 Spine1/Bip001 Spine2/Bip001 Neck/Bip001 Head";
  const std::string foot = "Bip001/Bip001 Pelvis/Bip001 L Thigh/Bip001 L Calf/Bip001 L Foot";
  for (const char* state : {"bridge2", "bridge3"}) {
    SCOPED_TRACE(state);
    Play(state);
    const engine::Vector3 h = Local(hips_), hd = Local(Bone(head)), ft = Local(Bone(foot));
    for (const engine::Vector3& p : {h, hd, ft}) {
      EXPECT_GT(p.y, 0.05f);
      EXPECT_LT(p.y, 0.6f);
    }
    EXPECT_GT(hd.z - ft.z, 2.2f) << "head ahead of the feet, along the road";
  }
}

TEST_F(CharacterPose, StepsKneelAcrossTheRoadWithTheBackAsATreadAtTheirOrigin) {
  Play("bridge1");
  const std::string spine = "Bip001/Bip001 Pelvis/Bip001 Spine/Bip001 Spine1/Bip001 Spine2";
  const std::string head = spine + "/Bip001 Neck/Bip001 Head";
  const std::string knee = "Bip001/Bip001 Pelvis/Bip001 L Thigh/Bip001 L Calf";
  const std::string hand = spine + "/Bip001 Neck/Bip001 L Clavicle/Bip001 L UpperArm/Bip001 L Forearm/Bip001 L Hand";
  const engine::Vector3 h = Local(hips_), sp = Local(Bone(spine)), hd = Local(Bone(head)), kn = Local(Bone(knee)),
                        hn = Local(Bone(hand));
  // The back is level and just under the origin, where the player's feet pass.
  EXPECT_NEAR(h.y, sp.y, 0.15f) << "the back is level";
  EXPECT_LT(h.y, 0.0f);
  EXPECT_GT(h.y, -0.45f);
  // Lying across the road (along x), not along it, so it reads as a step from behind.
  EXPECT_GT(std::abs(hd.x - kn.x), 0.8f);
  EXPECT_LT(std::abs(hd.z - kn.z), 0.4f);
  // Braced on knees and hands below the back, and clear of the next step 2.6 down.
  for (const engine::Vector3& p : {kn, hn}) {
    EXPECT_LT(p.y, h.y - 0.4f);
    EXPECT_GT(p.y, -1.3f);
  }
  // Nothing on the bones (the head above all, and hair) sticks up through the tread the player walks
  // on, whichever follower lies there.
  for (const char* character : {"Man", "Entourage", "CoupleMan"}) {
    SCOPED_TRACE(character);
    Load(character);
    Play("bridge1");
    float highest = -10;
    for (engine::MeshRenderer* r : hips_->gameObject().GetComponentsInChildren<engine::MeshRenderer>()) {
      if (!r->filter() || !r->filter()->sharedMesh()) continue;
      highest = std::max(highest, r->worldBounds().max().y - model_->position().y);
    }
    EXPECT_LT(highest, 0.15f);
  }
}

TEST_F(CharacterPose, TheSeatedVictorySitsOnTheGround) {
  Load("Player");
  Play("idle");
  EXPECT_GT(Local(hips_).y, 1.2f);
  Play("胜利坐下");
  EXPECT_GT(Local(hips_).y, 0.1f);
  EXPECT_LT(Local(hips_).y, 0.45f);
}

}  // namespace
