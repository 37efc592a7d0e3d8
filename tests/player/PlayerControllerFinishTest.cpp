// PlayerController, the finish: a stair of length 15 over a row of blocks, built by 7 followers
// (complete: she sits down beyond the top, the other two gathering by her, with the largest multiplier) or by
// 3 (she dances on the third step, with the multiplier of the block under her); no followers; the
// fan-out repeating for a seed. Frames run at 0.02 s.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/ExpectNear.h"
#include "platform/math/Random.h"
#include "platform/physics/BoxCollider.h"
#include "player/PlayerControllerFixture.h"
#include "track/NpcController.h"
#include "track/StageEndMultiple.h"

namespace cw {
namespace {

using engine::GameObject;
using engine::Vector3;

using cw::test::ExpectNear;

constexpr float kFoot = 100;  // z of the stair's foot; the top is 15 further on

class PlayerControllerFinishTest : public test::PlayerControllerFixture {
 protected:
  // The row: block i (multiplier i + 1 but the third, 9) 3 units long from z 101, its pillar i + 1 tall.
  void MakeBlocks(int n = 6) {
    GameObject* row = GameObject::Create("Blocks");
    const int multiples[] = {1, 2, 9, 4, 5, 6, 7, 8};
    for (int i = 0; i < n; ++i) {
      GameObject* block = GameObject::Create(Named("Block", i), &row->transform());
      block->transform().set_position({0, 0, kFoot + 1 + 3 * static_cast<float>(i) + 1.5f});
      GameObject* cube = GameObject::Create("Cube", &block->transform());
      const float h = static_cast<float>(i + 1);
      cube->transform().set_localScale({8, h, 3});
      cube->transform().set_localPosition({0, h / 2, 0});
      cube->AddComponent<engine::BoxCollider>();  // a unit box, scaled with the pillar
      auto* m = block->AddComponent<StageEndMultiple>();
      m->Multiple = multiples[i];
      m->CubeTr = &cube->transform();
      blocks_.push_back(m);
    }
  }
  ColliderEntity& MakeFinish() {
    auto* line = GameObject::Create("Finish")->AddComponent<ColliderEntity>();
    line->CurEntity = EntityType::终点线;
    GameObject* foot = GameObject::Create("EndStart");
    foot->transform().set_position({0, 0, kFoot});
    GameObject* top = GameObject::Create("EndEnd");
    top->transform().set_position({0, 0, kFoot + 15});
    line->EndStartTr = &foot->transform();
    line->EndEndTr = &top->transform();
    return *line;
  }
  PlayerController& MakeRunner(int followers, int hearts = 8) {
    PlayerController& p = MakePlayer({.initHearts = hearts});
    p.transform().set_position({0, 0, kFoot});
    for (int i = 0; i < followers; ++i) {
      GameObject* go = GameObject::Create(Named("F", i));
      go->transform().set_position(p.GetFollowVec(i));
      auto* f = go->AddComponent<NpcController>();
      p.Follow(f);
      followers_.push_back(f);
    }
    return p;
  }
  void RunUntilWon(LevelManager& level, int maxFrames = 600) {
    for (int i = 0; i < maxFrames && !level.IsComplete(); ++i) Frames(1);
    ASSERT_TRUE(level.IsComplete());
  }

  std::vector<StageEndMultiple*> blocks_;
  std::vector<NpcController*> followers_;
};

TEST_F(PlayerControllerFinishTest, SevenFollowersCompleteTheStairAndTheOtherTwoGatherRoundHer) {
  engine::Random::InitState(7);
  MakeBlocks();
  LevelManager& level = MakeLevel();
  PlayerController& p = MakeRunner(7);
  p.OnColliderEntity(MakeFinish());
  EXPECT_FALSE(p.CanvasGo->activeSelf());
  EXPECT_FALSE(p.MovePart->CanMove);
  EXPECT_FALSE(p.Rb->useGravity);
  ASSERT_EQ(p.FollowNps.size(), 2u);  // the last five joined make the stair
  Frames(20);
  // Step k, made by the follower that joined (6 - k)-th, stands on block k; every second one
  // turns about and steps aside.
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    NpcController* f = followers_[6 - k];
    const float along = 1.6f + 3 * static_cast<float>(k);
    ExpectNear(f->transform().position(), {k % 2 == 1 ? -1.4f : 0.0f, static_cast<float>(k + 1), kFoot + along});
    EXPECT_NEAR(f->transform().localScale().x, 1.2f, 1e-4f);
    EXPECT_NEAR(f->transform().eulerAngles().y, k % 2 == 1 ? 180.0f : 0.0f, 1e-2f);
  }
  RunUntilWon(level);
  EXPECT_EQ(level.CurLevelScore, 8);
  EXPECT_EQ(p.GetWinMultiple(true), 9);  // the largest on the row
  // She stands at x 0, five beyond the top.
  ExpectNear(p.transform().position(), {0, 0, kFoot + 20});
  EXPECT_EQ(p.Rb->constraints, engine::RigidbodyConstraints::FreezeAll);
  EXPECT_EQ(p.EndCamera->transform().parent(), nullptr);  // the view went to the finish camera
  EXPECT_FALSE(camera_->Isfollow);
  Frames(20);
  // The two left gather beside her on the podium, on her feet's level: the first on the right
  // of the finish view, the second on its left, both a little behind her as the view sees her,
  // close enough for the podium and the picture.
  const Vector3 at = p.transform().position();
  Vector3 toView = p.EndCamera->transform().position() - at;
  toView.y = 0;
  toView = glm::normalize(toView);
  const Vector3 right = glm::normalize(glm::cross(engine::math::kUp, -toView));
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const Vector3 d = followers_[i]->transform().position() - at;
    EXPECT_NEAR(d.y, 0, 1e-3f);
    EXPECT_GE(glm::length(d), 1.9f - 1e-3f);
    EXPECT_LE(glm::length(d), 2.1f);
    EXPECT_LT(glm::dot(d, toView), 0);  // behind her
    EXPECT_GT(glm::dot(d, right) * (i == 0 ? 1 : -1), 1.2f);
    EXPECT_FALSE(followers_[i]->IsFollow);
  }
}

TEST_F(PlayerControllerFinishTest, ThreeFollowersLeaveTheStairShortAndSheDancesOnTheThirdStep) {
  MakeBlocks();
  LevelManager& level = MakeLevel();
  PlayerController& p = MakeRunner(3, 5);
  p.OnColliderEntity(MakeFinish());
  EXPECT_TRUE(p.FollowNps.empty());
  RunUntilWon(level);
  // The third step: 7.6 along, on the third block (3 tall).
  ExpectNear(p.transform().position(), {0, 3, kFoot + 7.6f});
  EXPECT_EQ(p.GetWinMultiple(false), 9);  // the block under her
  EXPECT_EQ(level.CurLevelScore, 5);
  EXPECT_TRUE(AnimatorOf(p).GetBool("dance") || AnimatorOf(p).GetCurrentAnimatorStateInfo(0).IsName("跳舞") ||
              AnimatorOf(p).IsInTransition(0));
}

TEST_F(PlayerControllerFinishTest, WithoutFollowersSheWalksTwelveOnAndDances) {
  LevelManager& level = MakeLevel();
  PlayerController& p = MakeRunner(0);
  p.OnColliderEntity(MakeFinish());
  Frames(50);  // 1 s
  EXPECT_NEAR(p.transform().position().z, kFoot + 12, 1e-3f);
  RunUntilWon(level, 60);
  EXPECT_EQ(p.GetWinMultiple(false), 1);  // no block under her
  EXPECT_NE(p.EndCamera->transform().parent(), nullptr);  // no camera move without a stair
}

// A complete stair sits her down; an incomplete one or none keeps the dance to the end, with the
// win's result given meanwhile.
TEST_F(PlayerControllerFinishTest, OnlyACompleteStairSitsHerDownTheOthersDanceOn) {
  struct Case {
    int followers;
    const char* pose;
  } cases[] = {{7, "胜利坐下"}, {3, "跳舞"}, {1, "跳舞"}, {0, "跳舞"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.followers);
    NewWorld();
    blocks_.clear();
    followers_.clear();
    MakeBlocks();
    LevelManager& level = MakeLevel();
    PlayerController& p = MakeRunner(c.followers);
    p.OnColliderEntity(MakeFinish());
    RunUntilWon(level);
    Frames(50);  // a second after the win
    EXPECT_TRUE(AnimatorOf(p).GetCurrentAnimatorStateInfo(0).IsName(c.pose));
    EXPECT_FALSE(AnimatorOf(p).IsInTransition(0));
    Frames(150);
    EXPECT_TRUE(AnimatorOf(p).GetCurrentAnimatorStateInfo(0).IsName(c.pose)) << "and stays";
  }
}

TEST_F(PlayerControllerFinishTest, AStairBeyondTheBlocksStandsAtTheFootsHeight) {
  MakeBlocks(2);
  MakeLevel();
  PlayerController& p = MakeRunner(4);
  p.OnColliderEntity(MakeFinish());
  Frames(20);
  EXPECT_NEAR(followers_[3]->transform().position().y, 1, 1e-3f);
  EXPECT_NEAR(followers_[2]->transform().position().y, 2, 1e-3f);
  EXPECT_NEAR(followers_[1]->transform().position().y, 0, 1e-3f);
  EXPECT_NEAR(followers_[0]->transform().position().y, 0, 1e-3f);
}

TEST_F(PlayerControllerFinishTest, WithoutBlocksTheMultiplierIsOne) {
  PlayerController& p = MakeRunner(0);
  EXPECT_EQ(p.GetWinMultiple(true), 1);
  EXPECT_EQ(p.GetWinMultiple(false), 1);
}

// The radius drawn for the left-hand follower, with the engine's random stream at that seed.
class PlayerControllerFanOutSeedTest : public PlayerControllerFinishTest {
 protected:
  float LeftRadius(std::uint32_t seed) {
    engine::Random::InitState(seed);
    MakeBlocks();
    LevelManager& level = MakeLevel();
    PlayerController& p = MakeRunner(8);
    p.OnColliderEntity(MakeFinish());
    RunUntilWon(level);
    Frames(20);
    return glm::distance(followers_[1]->transform().position(), p.transform().position());
  }
};

TEST_F(PlayerControllerFanOutSeedTest, ASeedRepeatsTheDraws) {
  const float first = LeftRadius(42);
  EXPECT_GT(first, 1.9f);  // the near rank, and a little further back
  EXPECT_LE(first, 2.1f);
  // A second world in this process, the same seed.
  NewWorld();
  blocks_.clear();
  followers_.clear();
  EXPECT_FLOAT_EQ(LeftRadius(42), first);
}

}  // namespace
}  // namespace cw
