// The level flow with a player in the level: the set-up finds her, the level's start (the start
// panel's tap) starts an armed player's walk once while her own press no longer does, and the
// end of the level reports her followers.
#include <gtest/gtest.h>

#include "analytics/HollowmereSDK.h"
#include "analytics/RecordingSink.h"
#include "core/data/GameData.h"
#include "core/level/LevelFlowFixture.h"
#include "core/level/LevelManager.h"
#include "platform/input/Input.h"
#include "platform/object/GameObject.h"
#include "platform/settings/Settings.h"
#include "player/PlayerController.h"
#include "player/PlayerMovePart.h"
#include "support/TestEngine.h"
#include "track/NpcController.h"

namespace cw {
namespace {

using engine::GameObject;

// Level1: the player on "Player", armed to start on a press; Level2: a player on an object of
// another name, below a parent.
constexpr const char* kLevel1 = R"({"name": "Level1", "objects": [
  {"name": "Decoy", "components": [{"type": "PlayerMovePart"}]},
  {"name": "Player", "components": [
    {"type": "Rigidbody", "fields": {"useGravity": false}},
    {"type": "PlayerController"},
    {"type": "PlayerMovePart", "fields": {"ClickStart": true}}]}]})";
constexpr const char* kLevel2 = R"({"name": "Level2", "objects": [
  {"name": "Stage", "children": [{"name": "Heroine", "components": [
    {"type": "Rigidbody", "fields": {"useGravity": false}},
    {"type": "PlayerController"}, {"type": "PlayerMovePart"}]}]}]})";

class LevelManagerPlayerTest : public test::LevelFlowFixture {
 protected:
  LevelManagerPlayerTest() : LevelFlowFixture(kLevel1, kLevel2) {}
  void Press() {
    engine::Input::InjectPointerDown({270, 300});
    engine->Step();
    engine::Input::InjectPointerUp({270, 300});
    engine->Step();
  }
};

TEST_F(LevelManagerPlayerTest, TheSetUpFindsThePlayerByNameElseTheFirstOne) {
  ASSERT_NE(manager->Player.Get(), nullptr);
  EXPECT_EQ(manager->Player->gameObject().name(), "Player");
  manager->GoNextLevel(nullptr);
  engine->Step(2);
  ASSERT_NE(manager->Player.Get(), nullptr);
  EXPECT_EQ(manager->Player->gameObject().name(), "Heroine");
}

TEST_F(LevelManagerPlayerTest, TheLevelsStartStartsHerArmedWalkOnce) {
  PlayerController* player = manager->Player.Get();
  ASSERT_NE(player, nullptr);
  manager->CurLevelScore = 40;
  engine->Step(5);
  EXPECT_TRUE(sink->Ids().empty());
  EXPECT_FALSE(player->MovePart->CanMove);

  // A press alone (on a button of the start panel, say) starts nothing.
  Press();
  EXPECT_FALSE(player->MovePart->CanMove);
  EXPECT_FALSE(player->IsRun);
  EXPECT_EQ(manager->CurLevelScore, 40);
  EXPECT_TRUE(sink->Ids().empty());

  manager->StartLevel();
  EXPECT_TRUE(player->MovePart->CanMove);
  EXPECT_TRUE(player->IsRun);  // her walk, started by the level
  EXPECT_EQ(manager->CurLevelScore, 0);
  EXPECT_EQ(sink->Ids(), (std::vector<std::string>{"level_start"}));

  // Presses steer; they start nothing more.
  manager->CurLevelScore = 9;
  Press();
  Press();
  EXPECT_EQ(manager->CurLevelScore, 9);
  EXPECT_EQ(sink->Ids(), (std::vector<std::string>{"level_start"}));
}

TEST_F(LevelManagerPlayerTest, AnUnarmedPlayerStaysWhereTheLevelPutHer) {
  manager->GoNextLevel(nullptr);
  engine->Step(2);
  PlayerController* player = manager->Player.Get();
  ASSERT_NE(player, nullptr);
  manager->StartLevel();
  EXPECT_FALSE(player->MovePart->CanMove);  // her level data set neither ClickStart nor CanMove
}

TEST_F(LevelManagerPlayerTest, TheEndOfTheLevelCountsHerFollowers) {
  PlayerController* player = manager->Player.Get();
  ASSERT_NE(player, nullptr);
  for (int i = 0; i < 3; ++i) {
    auto* npc = GameObject::Create("Man" + std::to_string(i))->AddComponent<NpcController>();
    player->FollowNps.push_back(npc);
  }
  int followers = -1;
  manager->AddLevelEnded([&](const LevelOutcome& o) { followers = o.followers; });
  manager->StartLevel();
  player->OnWin(6, 2);
  EXPECT_EQ(followers, 3);
  EXPECT_EQ(manager->CurLevelScore, 6);
}

}  // namespace
}  // namespace cw
