// NpcController: joining the player's followers, the step behind her (when a follower stands,
// walks and how fast), and walking away when she loses.
#include <gtest/gtest.h>

#include <cmath>

#include "support/ExpectNear.h"
#include "platform/log/LogCapture.h"
#include "track/NpcControllerFixture.h"

namespace cw {
namespace {

using engine::GameObject;
using engine::LogLevel;
using engine::Vector3;

using cw::test::ExpectNear;

class NpcControllerFollowingTest : public test::NpcControllerFixture {};

TEST_F(NpcControllerFollowingTest, JoiningTakesTheSlotsDistanceAndOneFollowEffectAboveTheHead) {
  PlayerController& player = MakePlayer();
  NpcController& man = Character("Man", false, {0, 0, 10});
  man.transform().set_localScale({2, 2, 2});
  man.SetFollowIndex(&player, 3);
  EXPECT_EQ(man.Player.Get(), &player);
  EXPECT_EQ(man.FollowIndex, 3);
  EXPECT_TRUE(man.IsFollow);
  EXPECT_FLOAT_EQ(man.followDis, player.GetFollowDis(3));
  ASSERT_TRUE(man.followFogEft);
  engine::Transform& eft = man.followFogEft->transform();
  EXPECT_EQ(eft.parent(), &man.transform());
  ExpectNear(eft.localPosition(), {0, 7.2f, 1});
  ExpectNear(eft.localScale(), {1, 1, 1});
  te_.Step();
  EXPECT_EQ(CurrentState(man), "walk");

  // Joining again keeps the one effect.
  GameObject* first = man.followFogEft.Get();
  man.SetFollowIndex(&player, 0);
  EXPECT_EQ(man.followFogEft.Get(), first);
  EXPECT_EQ(man.transform().childCount(), 2);  // the model and the effect
}

TEST_F(NpcControllerFollowingTest, WithoutAFollowEffectTemplateItSaysSoOnceAndStillFollows) {
  PlayerController& player = MakePlayer();
  player.FollowEftGo = nullptr;
  NpcController& man = Character("Man", false, {0, 0, 10});
  man.SetFollowIndex(&player, 0);
  man.SetFollowIndex(&player, 1);
  EXPECT_TRUE(man.IsFollow);
  EXPECT_FALSE(man.followFogEft);
  int said = 0;
  for (const auto& line : te_.log().Lines()) said += line.text.find("no FollowEftGo") != std::string::npos;
  EXPECT_EQ(said, 1);
}

// A follower in its slot is as far from her as followDis: close enough to idle with her.
TEST_F(NpcControllerFollowingTest, AFollowerExactlyAtFollowDisIdlesWithAnIdlePlayer) {
  PlayerController& player = MakePlayer();
  NpcController& man = Character("Man", false);
  man.SetFollowIndex(&player, 0);
  man.transform().set_position(player.GetFollowVec(0));
  te_.Step(2);
  // Her dejected idle is not "idle": the follower stays as it is.
  ASSERT_EQ(CurrentState(*player.PAnimator.Get()), "垂头丧气待机");
  EXPECT_EQ(CurrentState(man), "walk");
  player.PAnimator->Play("idle");
  te_.Step(2);  // her animator shows the clip from its next update
  EXPECT_EQ(CurrentState(man), "idle");
  EXPECT_FALSE(man.followFogEft->activeSelf());
  ExpectNear(man.transform().position(), player.GetFollowVec(0));

  // She walks off: the follower walks after her and shows the effect again.
  player.transform().set_position({0, 0, 10});
  te_.Step();
  EXPECT_EQ(CurrentState(man), "walk");
  EXPECT_TRUE(man.followFogEft->activeSelf());
}

TEST_F(NpcControllerFollowingTest, AFollowerWalksSlowerThanHerInItsSlotAndFasterWhenFarBehind) {
  PlayerController& player = MakePlayer();
  const float playerSpeed = player.MovePart->MoveSpeed;
  NpcController& man = Character("Man", false);
  man.SetFollowIndex(&player, 0);
  const float slotDistance = man.followDis;
  ASSERT_GT(slotDistance, 2);  // √21 with the default spacing

  man.transform().set_position(player.GetFollowVec(0));
  te_.Step();
  EXPECT_FLOAT_EQ(man.MoveSpeed, slotDistance / (slotDistance + 2) * playerSpeed);
  EXPECT_LT(man.MoveSpeed, playerSpeed);

  // Twice as far out along the same line.
  man.transform().set_position(player.GetFollowVec(0) * 2.0f);
  man.MoveSpeed = 0;  // standing: this frame's step does not move it
  te_.Step();
  EXPECT_FLOAT_EQ(man.MoveSpeed, 2 * slotDistance / (slotDistance + 2) * playerSpeed);
  EXPECT_GT(man.MoveSpeed, playerSpeed);
}

TEST_F(NpcControllerFollowingTest, AFollowerStepsTowardItsSlotNeverPastItAndFacesItUpright) {
  PlayerController& player = MakePlayer();
  NpcController& man = Character("Man", false, {-2, 3, -14});  // above and 10 behind slot 0
  man.SetFollowIndex(&player, 0);
  man.MoveSpeed = 60;  // one unit in a frame
  te_.Step();
  const Vector3 slot = player.GetFollowVec(0);
  const Vector3 after = man.transform().position();
  EXPECT_NEAR(glm::distance(after, Vector3(-2, 3, -14)), 1, 1e-3f);
  EXPECT_LT(glm::distance(after, slot), glm::distance(Vector3(-2, 3, -14), slot));
  const Vector3 e = man.transform().localEulerAngles();
  EXPECT_NEAR(e.x, 0, 1e-3f);
  EXPECT_NEAR(e.z, 0, 1e-3f);
  EXPECT_NEAR(std::fmod(e.y + 360, 360), 0, 1e-2f);  // straight ahead, +z

  // A step longer than the way left ends on the slot.
  man.transform().set_position(slot + Vector3(0, 0, -0.2f));
  man.MoveSpeed = 60;
  te_.Step();
  ExpectNear(man.transform().position(), slot);
}

TEST_F(NpcControllerFollowingTest, WalkingAwayTurnsRoundThenLeavesDownTheTrack) {
  PlayerController& player = MakePlayer();
  NpcController& man = Character("Man", false, {1, 0, -4});
  man.SetFollowIndex(&player, 1);
  man.transform().set_localEulerAngles({0, 10, 0});
  man.MoveSpeed = 10;
  man.OnLoseMove();
  EXPECT_FALSE(man.IsFollow);
  EXPECT_EQ(AnimatorOf(man).GetInteger("walk"), 2);
  Run(0.25f);
  const float midway = man.transform().localEulerAngles().y;
  EXPECT_GT(midway, 10);  // on its way round, the angles rising
  EXPECT_LT(midway, 180);
  Run(0.25f);
  EXPECT_NEAR(man.transform().localEulerAngles().y, 180, 1e-2f);
  ExpectNear(man.transform().position(), {1, 0, -4}, 0.2f);  // the walk starts after the turn
  Run(2.1f);  // 20 units at 10 a second
  ExpectNear(man.transform().position(), {1, 0, -24});
  // No longer following: she no longer pulls it back.
  player.transform().set_position({0, 0, 5});
  te_.Step();
  ExpectNear(man.transform().position(), {1, 0, -24});
}

}  // namespace
}  // namespace cw
