// NpcController: the duel of flying hearts (how many, how far, what lands), the rival's and the
// couple's victory over the player, and the rival's kiss that takes her followers away.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/ExpectNear.h"
#include "platform/log/LogCapture.h"
#include "platform/math/Random.h"
#include "track/NpcControllerFixture.h"

namespace cw {
namespace {

using engine::GameObject;
using engine::LogLevel;
using engine::Vector3;

using cw::test::ExpectNear;

class NpcControllerDuelTest : public test::NpcControllerFixture {
 protected:
  // The queen at her spot 10 ahead of the player, facing her, with the player set.
  NpcController& Queen(PlayerController& player, int hearts) {
    NpcController& queen = Character("Queen", true, {0, 0, 10}, hearts);
    queen.transform().set_eulerAngles({0, 180, 0});
    Spot(EntityType::女王型女性NPC, queen);
    queen.Player = &player;
    te_.Step();
    return queen;
  }
  // Every heart that was ever in flight, by id, frame by frame for that long.
  std::set<int> HeartsOver(float seconds) {
    std::set<int> seen;
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) {
      for (GameObject* heart : Roots("Heart(Clone)")) seen.insert(heart->GetInstanceID());
      te_.Step();
    }
    return seen;
  }
};

TEST_F(NpcControllerDuelTest, ARivalThrowsAsManyHeartsAsSheHoldsThenStops) {
  struct Case {
    int hearts;
    size_t thrown;
  };
  for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{3, 3}}) {
    SCOPED_TRACE(c.hearts);
    PlayerController& player = MakePlayer(10);
    NpcController& queen = Queen(player, c.hearts);
    queen.Bullet();
    EXPECT_EQ(HeartsOver(1.5f).size(), c.thrown);
    EXPECT_EQ(queen.NpcHearts, 0);
    EXPECT_EQ(queen.Text->text, "0");
    EXPECT_TRUE(player.CanInput);  // she still has hearts: nothing lost
    GameObject::Destroy(&queen.gameObject());
    GameObject::Destroy(&player.gameObject());
    te_.Step();
  }
}

TEST_F(NpcControllerDuelTest, WithoutAPlayerNoHeartIsThrown) {
  PlayerController& player = MakePlayer();
  NpcController& queen = Queen(player, 2);
  queen.Player = nullptr;
  queen.Bullet();
  EXPECT_TRUE(HeartsOver(0.5f).empty());
  EXPECT_EQ(queen.NpcHearts, 2);
}

// Hearts meet halfway while the player has some; one thrown at a player with none hits her.
TEST_F(NpcControllerDuelTest, TheHeartStopsHalfwayUntilThePlayerHasNoneLeft) {
  for (int hearts : {4, 0}) {
    SCOPED_TRACE(hearts);
    PlayerController& player = MakePlayer(hearts);
    NpcController& queen = Queen(player, 1);
    const Vector3 from = queen.handTrR->position();
    const Vector3 dir = glm::normalize(player.handTrR->position() - from);
    const float dist = 10;  // between the two characters, not their hands
    queen.Bullet();
    Run(0.15f);  // HeartTime 0.1
    std::vector<GameObject*> bursts = Roots("Burst(Clone)");
    ASSERT_EQ(bursts.size(), 1u);
    ExpectNear(bursts[0]->transform().position(), from + dir * dist * (hearts > 0 ? 0.5f : 1.0f));
    ExpectNear(bursts[0]->transform().eulerAngles(), queen.PAnimator->transform().eulerAngles(), 1e-2f);
    EXPECT_TRUE(Roots("Heart(Clone)").empty());
    EXPECT_EQ(player.CanInput, hearts > 0);  // her defeat only when the heart reaches her
    Run(1.0f);
    EXPECT_TRUE(Roots("Burst(Clone)").empty());  // a burst lasts a second
    if (hearts == 0) {
      EXPECT_EQ(CurrentState(queen), "女王胜利飞吻");
    }
    GameObject::Destroy(&queen.gameObject());
    GameObject::Destroy(&player.gameObject());
    te_.Step();
  }
}

TEST_F(NpcControllerDuelTest, TheDuelLoopClipThrowsOnItsFrame19) {
  PlayerController& player = MakePlayer(10);
  NpcController& queen = Queen(player, 5);
  AnimatorOf(queen).Play("对决2循环");
  Run(0.55f);  // frame 19 of 30 a second is at 0.633 s
  EXPECT_EQ(queen.NpcHearts, 5);
  Run(0.15f);
  EXPECT_EQ(queen.NpcHearts, 4);
}

TEST_F(NpcControllerDuelTest, MissingTemplatesAreSaidOnceAndTheDuelStillEnds) {
  PlayerController& player = MakePlayer(0);
  player.HeartGo = nullptr;
  player.HeartMoveEffectGo = nullptr;
  NpcController& queen = Queen(player, 2);
  queen.Bullet();
  queen.Bullet();  // a second loop finds nothing left to throw at
  Run(0.3f);
  EXPECT_FALSE(player.CanInput);  // the last heart still lands
  int said = 0;
  for (const auto& line : te_.log().Lines())
    said += line.text.find("the player has no HeartGo") != std::string::npos ||
            line.text.find("the player has no HeartMoveEffectGo") != std::string::npos;
  EXPECT_EQ(said, 2);
}

TEST_F(NpcControllerDuelTest, FacingThePlayerTakesTheDuelStanceOnceTurned) {
  PlayerController& player = MakePlayer(5, {3, 0, 0});
  NpcController& queen = Character("Queen", true, {3, 0, 10});
  Spot(EntityType::女王型女性NPC, queen);
  te_.Step();
  queen.LookAt(&player);
  EXPECT_EQ(queen.Player.Get(), &player);
  Run(0.2f);  // still turning: no stance yet
  EXPECT_EQ(AnimatorOf(queen).GetInteger("battle"), 0);
  EXPECT_EQ(CurrentState(queen), "idle2");
  Run(0.6f);
  EXPECT_NEAR(queen.transform().eulerAngles().y, 180, 1e-2f);
  EXPECT_EQ(CurrentState(queen).rfind("对决2", 0), 0u) << CurrentState(queen);  // the stance, then its loop
}

TEST_F(NpcControllerDuelTest, TheRivalsKissSendsEveryFollowerAwayAndEmptiesTheList) {
  engine::Random::InitState(7);
  PlayerController& player = MakePlayer(0);
  NpcController& queen = Queen(player, 0);
  std::vector<NpcController*> followers;
  for (int i = 0; i < 2; ++i) {
    NpcController& man = Character("Man" + std::to_string(i), false, {i * 2.0f, 0, -4});
    man.SetFollowIndex(&player, i);
    player.FollowNps.push_back(&man);
    followers.push_back(&man);
  }
  queen.OnNpcKiss();
  EXPECT_TRUE(player.FollowNps.empty());
  std::vector<GameObject*> kisses = Roots("KissHeart(Clone)");
  ASSERT_EQ(kisses.size(), 2u);
  for (GameObject* k : kisses) {
    const Vector3 at = k->transform().position();
    EXPECT_LE(std::abs(at.x), 1);  // around the queen's position
    EXPECT_LE(std::abs(at.y), 1);
    EXPECT_FLOAT_EQ(at.z, 10);
  }
  Run(0.55f);
  EXPECT_TRUE(Roots("KissHeart(Clone)").empty());
  for (NpcController* f : followers) EXPECT_FALSE(f->IsFollow);
  Run(8.0f);  // at their own, slow, pace
  for (NpcController* f : followers) {
    const Vector3 at = f->transform().position();
    EXPECT_GE(at.z, 15 - 1e-3f);  // 5 to 10 ahead of the queen along the player's facing
    EXPECT_LE(at.z, 20 + 1e-3f);
    EXPECT_LE(std::abs(at.x), 3 + 1e-3f);
    EXPECT_NEAR(f->transform().localEulerAngles().y, 180, 1e-2f);
    EXPECT_EQ(CurrentState(*f), "idle");
  }
}

TEST_F(NpcControllerDuelTest, TheRivalsKissWithNoFollowersSpawnsNothing) {
  PlayerController& player = MakePlayer(0);
  NpcController& queen = Queen(player, 0);
  queen.OnNpcKiss();
  EXPECT_TRUE(Roots("KissHeart(Clone)").empty());
  EXPECT_TRUE(player.FollowNps.empty());
}

TEST_F(NpcControllerDuelTest, AWinningCoupleCheersAndThePlayersFollowersWalkAway) {
  PlayerController& player = MakePlayer(0);
  NpcController& man = Character("CoupleMan", false, {4, 0, 20});
  NpcController& woman = Character("CoupleWoman", true, {5, 0, 20});
  man.NpcTrs = {&woman};
  Spot(EntityType::情侣型NPC, man);
  NpcController& follower = Character("Follower", false, {-2, 0, -4});
  follower.SetFollowIndex(&player, 0);
  player.FollowNps.push_back(&follower);
  Run(0.5f);
  man.Player = &player;
  man.OnNpcWin();
  EXPECT_FALSE(follower.IsFollow);
  EXPECT_EQ(AnimatorOf(follower).GetInteger("walk"), 2);
  Run(0.5f);
  EXPECT_EQ(CurrentState(man), "情侣抱在一起欢呼");
  EXPECT_EQ(CurrentState(woman), "情侣抱在一起欢呼");
  ExpectNear(man.transform().localPosition(), {-1.05f, 1, 0.0399f});
}

}  // namespace
}  // namespace cw
