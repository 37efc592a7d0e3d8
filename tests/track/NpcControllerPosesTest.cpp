// NpcController: what a character finds when it wakes, the idle pose its spot gives it, the way
// back from a pose, the reactions to its own clips, and defeat.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "support/ExpectNear.h"
#include "platform/log/LogCapture.h"
#include "platform/math/Random.h"
#include "platform/serialize/ComponentRegistry.h"
#include "platform/tween/DOTween.h"
#include "track/NpcControllerFixture.h"

namespace cw {
namespace {

using engine::GameObject;
using engine::LogLevel;
using engine::Vector3;

using cw::test::ExpectNear;

// Compares with the identity, so a turn about the vertical axis fails as well as a tilt. The dot
// product is the cosine of half the angle between the two rotations, and above 0.99999 that angle
// is under about half a degree. The absolute value is needed because q and -q are the same
// rotation.
void ExpectUpright(const engine::Quaternion& q) { EXPECT_GT(std::abs(glm::dot(q, engine::math::Identity())), 0.99999f); }

class NpcControllerPosesTest : public test::NpcControllerFixture {};

TEST_F(NpcControllerPosesTest, SceneFilesSetEveryFieldByItsName) {
  const engine::ComponentType* type = engine::ComponentRegistry::Find("NpcController");
  ASSERT_NE(type, nullptr);
  std::vector<std::string> names;
  for (const auto& f : type->fields.fields()) names.push_back(f.name);
  // Vector equality makes the order count as well as the spelling, so a field added, renamed,
  // dropped or moved in the registration has to be changed here too.
  const std::vector<std::string> want = {"PAnimator", "IsWoman", "NpcHearts", "NpcTrs", "CanvasGo", "Text",
                                         "FollowIndex", "IsFollow", "Player", "MoveSpeed", "handTrR", "isLose",
                                         "followDis", "initPos", "initAngle", "curEntity", "followFogEft"};
  EXPECT_EQ(names, want);
}

TEST_F(NpcControllerPosesTest, AWomanFindsHerHandAndCounterAndShowsHerHearts) {
  NpcController& queen = Character("Queen", true, {0, 0, 10}, 3);
  ASSERT_TRUE(queen.handTrR);
  EXPECT_EQ(queen.handTrR->gameObject().name(), "Bip001 R Hand");
  ASSERT_TRUE(queen.CanvasGo);
  EXPECT_EQ(queen.CanvasGo->name(), "Canvas");
  ASSERT_TRUE(queen.Text);
  // No frame has been stepped yet, so the counter is filled while the character wakes. It shows 3
  // because the fixture sets NpcHearts before switching the object on.
  EXPECT_EQ(queen.Text->text, "3");

  // A man has none of it and looks for none.
  NpcController& man = Character("Man", false);
  EXPECT_FALSE(man.handTrR);
  EXPECT_FALSE(man.CanvasGo);
  EXPECT_FALSE(man.Text);
}

TEST_F(NpcControllerPosesTest, AWomanWithoutHandOrCounterSaysSoOnceAndStillDuels) {
  // Built by hand rather than through Character, which would give her the hand bone and the
  // counter. She has no model or animator either, so the defeat below has to get through without
  // those as well.
  GameObject* go = GameObject::Create("Bare");
  go->SetActive(false);
  auto* npc = go->AddComponent<NpcController>();
  // Has to be set before the object is switched on, because waking is when she looks for the hand
  // and the counter, and a man looks for neither.
  npc->IsWoman = true;
  go->SetActive(true);
  EXPECT_TRUE(te_.log().HasFragment(LogLevel::Warning, "\"Bare\" has no right hand bone"));
  EXPECT_TRUE(te_.log().HasFragment(LogLevel::Warning, "\"Bare\" has no counter"));
  npc->OnLose();  // no counter to hide
  EXPECT_TRUE(npc->isLose);
}

// The couple's pose, drawn per seed: both partners take the same one.
TEST_F(NpcControllerPosesTest, ACoupleKissesOrHugsTogetherAndTheSeedDecidesWhich) {
  std::set<std::string> seen;
  // Each seed is played twice with a new pair. The second run must repeat the first one's pose,
  // and over the twelve seeds both poses must turn up.
  for (std::uint32_t seed = 1; seed <= 12; ++seed) {
    std::string first;
    for (int run = 0; run < 2; ++run) {
      // Seeded again right before the pair is made, so that both runs of a seed draw from the same
      // starting state.
      engine::Random::InitState(seed);
      NpcController& man = Character("Man", false, {0, 0, 20});
      NpcController& woman = Character("Woman", true, {0, 0, 20});
      man.NpcTrs = {&woman};
      Spot(EntityType::情侣型NPC, man);
      Run(0.5f);  // past the cross-fade
      const std::string pose = CurrentState(man);
      EXPECT_TRUE(pose == "接吻" || pose == "拥抱") << "seed " << seed << ": " << pose;
      EXPECT_EQ(CurrentState(woman), pose) << "seed " << seed;
      if (run == 0) first = pose;
      EXPECT_EQ(pose, first) << "seed " << seed << " gave another pose the second time";
      seen.insert(pose);
      GameObject::Destroy(&man.gameObject());
      GameObject::Destroy(&woman.gameObject());
      te_.Step();
    }
  }
  EXPECT_EQ(seen.size(), 2u);  // a real draw, not always the same
}

TEST_F(NpcControllerPosesTest, TheCouplesPoseTakesBothPartnersToTheirMarks) {
  NpcController& man = Character("Man", false, {4, 0, 20});
  NpcController& woman = Character("Woman", true, {5, 0, 20});
  // Turned a little: a pose from no turn at all would look like no pose (see the man below).
  man.transform().set_localEulerAngles({0, 10, 0});
  woman.transform().set_localEulerAngles({0, 20, 0});
  man.NpcTrs = {&woman};
  ColliderEntity& spot = Spot(EntityType::情侣型NPC, man);
  // The pose moves them as well as animating them. 0.2 seconds is 12 frames, by which time both
  // must be on their marks. The characters have no parent, so the local values checked here are
  // also world values.
  Run(0.2f);
  EXPECT_EQ(man.curEntity.Get(), &spot);
  ExpectNear(man.transform().localPosition(), {-1.05f, 1, 0.0399f});
  ExpectNear(man.transform().localEulerAngles(), {0, 79.1f, 0}, 1e-2f);
  ExpectNear(woman.transform().localPosition(), {-0.1f, 1, 0.25f});
  ExpectNear(woman.transform().localEulerAngles(), {0, 257.8f, 0}, 1e-2f);
  ExpectNear(man.initPos, {4, 0, 20});  // where each stood before
  ExpectNear(woman.initPos, {5, 0, 20});

  // Back to rest: both return, and the partner idles.
  man.ResetAniPos();
  Run(0.3f);
  ExpectNear(man.transform().localPosition(), {4, 0, 20});
  ExpectNear(man.transform().localEulerAngles(), {0, 10, 0}, 1e-2f);
  ExpectNear(woman.transform().localPosition(), {5, 0, 20});
  ExpectNear(woman.transform().localEulerAngles(), {0, 20, 0}, 1e-2f);
  EXPECT_EQ(CurrentState(woman), "idle");
}

TEST_F(NpcControllerPosesTest, TheRivalStandsInHerSecondIdleAndAManKeepsHisOwn) {
  NpcController& queen = Character("Queen", true, {0, 0, 30});
  Spot(EntityType::女王型女性NPC, queen);
  NpcController& man = Character("Man", false, {2, 0, 40});
  Spot(EntityType::男性NPC, man);
  te_.Step(2);
  EXPECT_EQ(CurrentState(queen), "idle2");
  EXPECT_EQ(CurrentState(man), "idle");
  // Unlike a couple's spot, a lone man's spot does not move him to a mark.
  ExpectNear(man.transform().position(), {2, 0, 40});
}

TEST_F(NpcControllerPosesTest, ResettingAManWhoNeverPosedDoesNothing) {
  // He gets no spot, so no pose ever stored a place to return to. His position and turn are both
  // away from zero, so a reset that used unset start values would show as a slide to the origin or
  // a turn to 0.
  NpcController& man = Character("Man", false, {3, 0, 5});
  man.transform().set_localEulerAngles({0, 90, 0});
  te_.Step();
  man.ResetAniPos();
  // Asked straight after the call, when a tween started by it would still be running. The position
  // check after 0.3 seconds then covers movement by other means.
  EXPECT_FALSE(engine::DOTween::IsTweening(&man.transform()));
  Run(0.3f);
  ExpectNear(man.transform().position(), {3, 0, 5});
  ExpectNear(man.transform().localEulerAngles(), {0, 90, 0}, 1e-2f);
}

TEST_F(NpcControllerPosesTest, ASpotWithoutItsCharacterSaysSo) {
  auto* spot = GameObject::Create("Lonely")->AddComponent<ColliderEntity>();
  spot->CurEntity = EntityType::男性NPC;
  te_.Step();
  EXPECT_TRUE(te_.log().HasFragment(LogLevel::Error, "\"Lonely\": a character's spot needs NpcTr"));
}

TEST_F(NpcControllerPosesTest, ItsClipsResetTheParametersThatStartedThem) {
  struct Case {
    bool woman;
    const char* state;
    const char* parameter;
  };
  // The man and the woman run on different controllers, so the woman flag must match the one that
  // has the state.
  for (const Case& c : {Case{false, "walk", "walk"}, Case{false, "walk2", "walk"}, Case{false, "终点动画2", "end"},
                        Case{true, "二阶段走", "walk"}, Case{true, "对决1", "battle"}, Case{true, "对决2", "battle"}}) {
    SCOPED_TRACE(c.state);
    NpcController& npc = Character("Npc", c.woman);
    te_.Step();
    // Any value but 0 would do, as the clip must bring it back to 0. For the first case walk goes
    // to 2, the walk state is played directly, and two frames later walk must read 0.
    AnimatorOf(npc).SetInteger(c.parameter, 2);
    AnimatorOf(npc).Play(c.state);
    te_.Step(2);
    EXPECT_EQ(AnimatorOf(npc).GetInteger(c.parameter), 0);
    GameObject::Destroy(&npc.gameObject());
    te_.Step();
  }
}

TEST_F(NpcControllerPosesTest, TheEventTableIsRegisteredInOrderForEachModel) {
  NpcController& woman = Character("Woman", true);
  std::vector<std::string> clips;
  // The table is filled while the character wakes, so it can be read without stepping a frame. Its
  // order is the order of registration.
  for (const auto& info : EventHandler::Instance().eventContainer) clips.push_back(info->animationClip->name());
  EXPECT_EQ(clips, (std::vector<std::string>{"接吻", "拥抱", "情侣抱在一起欢呼", "一阶段走", "二阶段走", "三阶段走", "四阶段走",
                                             "对决1", "对决2", "生气跺脚", "失败", "对决2循环", "女王胜利飞吻"}));
  const auto& victory = EventHandler::Instance().eventContainer.back();
  EXPECT_EQ(victory->frameCallBackPairs.count(0), 1u);
  EXPECT_EQ(victory->frameCallBackPairs.count(10), 1u);
  // Index 11 is the duel loop in the list above, and its callback sits on frame 19. An entry added
  // earlier in the table shifts this index, so the two must be changed together.
  EXPECT_EQ(EventHandler::Instance().eventContainer[11]->frameCallBackPairs.count(19), 1u);

  // The registry is shared by all characters, so the woman's 13 entries have to go before the
  // man's 8 can be compared as a whole list.
  EventHandler::Instance().Clear();
  Character("Man", false);
  clips.clear();
  for (const auto& info : EventHandler::Instance().eventContainer) clips.push_back(info->animationClip->name());
  EXPECT_EQ(clips, (std::vector<std::string>{"接吻", "拥抱", "情侣抱在一起欢呼", "walk", "walk2", "终点动画1（女王npc胜利）",
                                             "终点动画2", "终点动画3"}));
  EXPECT_EQ(te_.log().Count(LogLevel::Error), 0);
  (void)woman;
}

TEST_F(NpcControllerPosesTest, ADefeatIsActedOnOnce) {
  NpcController& queen = Character("Queen", true, {0, 0, 0}, 1);
  // IsLose holds only between the last heart going and OnLose being called. With 1 heart it is
  // false, with 0 hearts and isLose unset it is true, and once OnLose has set isLose it is false
  // again, though the hearts are still 0.
  EXPECT_FALSE(queen.IsLose());  // still has a heart
  queen.NpcHearts = 0;
  EXPECT_TRUE(queen.IsLose());
  queen.OnLose();
  EXPECT_TRUE(queen.isLose);
  EXPECT_FALSE(queen.IsLose());
  EXPECT_FALSE(queen.CanvasGo->activeSelf());
  Run(0.5f);  // past the cross-fade
  EXPECT_EQ(CurrentState(queen), "失败");
  // The state is playing while its parameter is already back to false, so the flag is not left
  // standing to start the defeat a second time.
  EXPECT_FALSE(AnimatorOf(queen).GetBool("lose"));
}

TEST_F(NpcControllerPosesTest, WithoutASpotOrAPlayerTheVictoryAndTheKissDoNothing) {
  NpcController& queen = Character("Queen", true);
  te_.Step();
  queen.OnNpcWin();  // no curEntity
  queen.OnNpcKiss();  // no Player
  te_.Step(2);
  EXPECT_EQ(CurrentState(queen), "idle");
  // Counts tweens across the whole engine, so a move started on some other object would be caught
  // too.
  EXPECT_EQ(engine::DOTween::TotalPlayingTweens(), 0);
}

TEST_F(NpcControllerPosesTest, AFollowerLaidDownIsMarkedAtOnceAndSettlesOnItsPoint) {
  struct Case {
    int code;
    const char* name;
  };
  for (const Case& c : {Case{1, "Man_Bridage_1"}, Case{2, "Man_Bridage_2"}, Case{3, "Man_Bridage_3"}}) {
    SCOPED_TRACE(c.name);
    NpcController& man = Character("Man", false, {1, 0, 1});
    // Turned and tilted on purpose, so that the upright check on arrival has something to prove.
    man.transform().set_eulerAngles({0, 45, 10});
    // Follow state and effect are set by hand instead of through SetFollowIndex, so the test needs
    // no player.
    man.IsFollow = true;
    GameObject* eft = GameObject::Create("Eft", &man.transform());
    man.followFogEft = eft;
    man.StartBridage({2, -1, 12}, c.code);
    // The new name and the end of following are checked before any frame runs. They must be in
    // place as soon as StartBridge returns, while the move and the bridge parameter take until
    // arrival.
    EXPECT_EQ(man.gameObject().name(), c.name);
    EXPECT_FALSE(man.IsFollow);
    EXPECT_FALSE(eft->activeSelf());
    EXPECT_EQ(AnimatorOf(man).GetInteger("bridge"), 0);  // only on arrival
    Run(0.25f);
    ExpectNear(man.transform().position(), {2, -1, 12});
    ExpectUpright(man.transform().rotation());
    EXPECT_EQ(AnimatorOf(man).GetInteger("bridge"), c.code);
    GameObject::Destroy(&man.gameObject());
    te_.Step();
  }
}

}  // namespace
}  // namespace cw
