// PlayerController, her encounters: the follow slots, a kiss winning a man or a couple's partner,
// the kiss side, a duel's last landing heart, broken and raised roads crossed on followers (and a
// fall for want of them), and the end of a crossing. The characters are plain NpcControllers
// without models; frames run at 0.02 s.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ExpectNear.h"
#include "platform/log/LogCapture.h"
#include "platform/resources/Prefab.h"
#include "player/PlayerControllerFixture.h"
#include "track/NpcController.h"

namespace cw {
namespace {

using engine::GameObject;
using engine::Vector3;

using cw::test::ExpectNear;

class PlayerControllerEncountersTest : public test::PlayerControllerFixture {
 protected:
  NpcController& MakeNpc(const std::string& name, Vector3 at = {0, 0, 0}) {
    GameObject* go = GameObject::Create(name);
    go->transform().set_position(at);
    return *go->AddComponent<NpcController>();
  }
  // n followers already walking behind her, joined in order.
  std::vector<NpcController*> Followers(PlayerController& p, int n) {
    std::vector<NpcController*> out;
    for (int i = 0; i < n; ++i) {
      NpcController& f = MakeNpc(Named("F", i), p.GetFollowVec(i));
      p.Follow(&f);
      out.push_back(&f);
    }
    return out;
  }
  ColliderEntity& MakeSpot(EntityType kind, NpcController& npc) {
    auto* spot = GameObject::Create("Spot")->AddComponent<ColliderEntity>();
    spot->CurEntity = kind;
    spot->NpcTr = &npc;
    return *spot;
  }
  // A gap or step from z0 to z1 along the road (no road under it: straight ahead).
  ColliderEntity& MakeCrossing(EntityType kind, int need, float z0, float z1) {
    auto* c = GameObject::Create("Crossing")->AddComponent<ColliderEntity>();
    c->CurEntity = kind;
    c->NpcCount = need;
    GameObject* start = GameObject::Create("Start");
    start->transform().set_position({0, 0, z0});
    GameObject* end = GameObject::Create("End");
    end->transform().set_position({0, 0, z1});
    c->StartTr = &start->transform();
    c->EndTr = &end->transform();
    return *c;
  }
  static std::shared_ptr<engine::Prefab> Template(const std::string& objectJson) {
    return std::make_shared<engine::Prefab>(engine::Json::parse(objectJson), "test");
  }
};

TEST_F(PlayerControllerEncountersTest, FollowSlotsPairUpInRowsBehindHer) {
  PlayerController& p = MakePlayer();
  // With no road under them, the slots stand at her feet's height.
  ExpectNear(p.GetFollowVec(0), {-2, 0, -4});
  ExpectNear(p.GetFollowVec(1), {2, 0, -4});
  ExpectNear(p.GetFollowVec(2), {-2, 0, -8});
  ExpectNear(p.GetFollowVec(3), {2, 0, -8});
  EXPECT_NEAR(p.GetFollowDis(2), std::sqrt(4.0f + 64), 1e-4f);
  // Rows go behind her as she turns; the side offset stays along world x.
  p.transform().set_position({10, 0, 0});
  p.transform().set_eulerAngles({0, 90, 0});
  ExpectNear(p.GetFollowVec(1), {10 - 4 + 2, 0, 0});
}

TEST_F(PlayerControllerEncountersTest, AFollowSlotStandsWhereHerFeetWereOnTheRoad) {
  // She has walked from z -20 to 0 over a road of this height; the slots of the first two rows
  // stand 4 and 8 behind her, on the road's height there, whatever the height of her feet now.
  struct Case {
    const char* what;
    float (*road)(float z);
  } cases[] = {
      {"level", [](float) { return 0.0f; }},
      {"uphill to her", [](float z) { return 0.15f * z; }},
      {"downhill to her", [](float z) { return -0.1f * z; }},
      {"a step up 6 behind her", [](float z) { return z < -6 ? -2.6f : 0.0f; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewWorld();
    PlayerController& p = MakePlayer();
    for (float z = -20; z <= 0; z += 0.1f) {
      p.transform().set_position({0.3f, c.road(z), z});
      p.RecordTrail();
    }
    const float z = p.transform().position().z;
    EXPECT_NEAR(p.GetFollowVec(0).y, c.road(z - 4), 0.03f);
    EXPECT_NEAR(p.GetFollowVec(1).y, c.road(z - 4), 0.03f);  // the road is level across
    EXPECT_NEAR(p.GetFollowVec(3).y, c.road(z - 8), 0.03f);
    // Behind where her trail begins: at her feet's height.
    EXPECT_NEAR(p.GetFollowVec(20).y, p.transform().position().y, 1e-4f);
  }
}

TEST_F(PlayerControllerEncountersTest, FollowersShareOneParentAndTakeTheNextIndex) {
  PlayerController& p = MakePlayer();
  auto f = Followers(p, 3);
  ASSERT_EQ(p.FollowNps.size(), 3u);
  const engine::Transform* parent = f[0]->transform().parent();
  ASSERT_TRUE(parent);
  EXPECT_EQ(parent->gameObject().name(), "Follows");
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(f[i]->transform().parent(), parent);
    EXPECT_EQ(f[i]->FollowIndex, i);
    EXPECT_TRUE(f[i]->IsFollow);
    EXPECT_EQ(f[i]->Player.Get(), &p);
  }
  p.Follow(nullptr);
  EXPECT_EQ(p.FollowNps.size(), 3u);
  // One already following keeps his one place.
  p.Follow(f[1]);
  ASSERT_EQ(p.FollowNps.size(), 3u);
  EXPECT_EQ(f[1]->FollowIndex, 1);
}

TEST_F(PlayerControllerEncountersTest, ASpotTouchedWhileAKissIsOnItsWayWaitsForIt) {
  // The second man on her other side (the other kiss clip), and on the same side (the same clip,
  // played again once the first has ended).
  for (const float secondX : {3.4f, -4.4f}) {
    SCOPED_TRACE(secondX);
    NewWorld();
    PlayerController& p = MakePlayer({.initHearts = 5});
    NpcController& left = MakeNpc("Left", {-3.4f, 0, 10});
    NpcController& right = MakeNpc("Right", {secondX, 0, 10});
    ColliderEntity& leftSpot = MakeSpot(EntityType::男性NPC, left);
    ColliderEntity& rightSpot = MakeSpot(EntityType::男性NPC, right);
    p.OnColliderEntity(leftSpot);
    EXPECT_EQ(p.kissPending.Get(), &left);
    EXPECT_FALSE(leftSpot.gameObject().activeSelf());  // taken
    // The other man's spot, a moment later: not taken, not used up.
    p.OnColliderEntity(rightSpot);
    EXPECT_EQ(p.curLookNpc.Get(), &left);
    EXPECT_TRUE(rightSpot.gameObject().activeSelf());
    EXPECT_EQ(p.spotWaiting.Get(), &rightSpot);
    // The first kiss is blown (frame 18 of its clip): the waiting spot is taken, its kiss goes next.
    for (int i = 0; i < 100 && p.HeartVal() == 5; ++i) Frames(1);
    EXPECT_EQ(p.HeartVal(), 4);
    EXPECT_FALSE(rightSpot.gameObject().activeSelf());
    EXPECT_EQ(p.curLookNpc.Get(), &right);
    EXPECT_EQ(p.kissPending.Get(), &right);
    for (int i = 0; i < 200 && p.HeartVal() == 4; ++i) Frames(1);
    Frames(60);
    ASSERT_EQ(p.FollowNps.size(), 2u);
    EXPECT_EQ(p.FollowNps[0].Get(), &left);
    EXPECT_EQ(p.FollowNps[1].Get(), &right);
    EXPECT_EQ(p.HeartVal(), 3);
    Frames(100);  // both clips over: two kisses, two hearts
    EXPECT_EQ(p.HeartVal(), 3);
    EXPECT_FALSE(p.kissPending);
  }
}

TEST_F(PlayerControllerEncountersTest, AKissCostsAHeartAndWinsTheManAfterTheStreamArrives) {
  PlayerController& p = MakePlayer({.initHearts = 3});
  p.HeartEffectGo = Template(R"({"name": "KissHearts", "children": [
      {"name": "A", "components": [{"type": "ParticleSystem", "fields": {"startLifetime": 0.8}}]},
      {"name": "B", "components": [{"type": "ParticleSystem", "fields": {"startLifetime": 0.4}}]},
      {"name": "C", "components": [{"type": "ParticleSystem", "fields": {"startLifetime": 3}}]}]})");
  Followers(p, 1);
  NpcController& man = MakeNpc("Man", {3, 0, 10});
  p.OnColliderEntity(MakeSpot(EntityType::男性NPC, man));
  EXPECT_EQ(p.curLookNpc.Get(), &man);
  EXPECT_EQ(AnimatorOf(p).GetInteger("battlekiss"), 2);  // he stands to her right: the left kiss

  // The kiss clip blows it at its frame 18.
  GameObject* stream = nullptr;
  for (int i = 0; i < 100 && !stream; ++i) {
    Frames(1);
    stream = GameObject::Find("KissHearts(Clone)");
  }
  ASSERT_TRUE(stream);
  EXPECT_EQ(p.HeartVal(), 2);
  ExpectNear(stream->transform().position(), p.handTrL->position(), 0.05f);
  // The first two systems are re-timed to reach 5 units above him; the third is left alone.
  const float d = glm::distance(stream->transform().position(), man.transform().position() + Vector3(0, 5, 0));
  auto systems = stream->GetComponentsInChildren<engine::ParticleSystem>(true);
  ASSERT_EQ(systems.size(), 3u);
  EXPECT_NEAR(systems[0]->startSpeed, d / 0.8f, 1e-3f);
  EXPECT_NEAR(systems[1]->startSpeed, d / 0.4f, 1e-3f);
  EXPECT_EQ(systems[2]->startSpeed, 5.0f);
  Frames(35);  // 0.7 s: the longer of the two lifetimes is not over
  EXPECT_EQ(p.FollowNps.size(), 1u);
  Frames(6);
  ASSERT_EQ(p.FollowNps.size(), 2u);
  EXPECT_EQ(p.FollowNps[1].Get(), &man);
  EXPECT_EQ(man.FollowIndex, 1);
  Frames(1);
  EXPECT_FALSE(GameObject::Find("KissHearts(Clone)"));
  Frames(100);  // the clip is over: one kiss, one heart
  EXPECT_EQ(p.HeartVal(), 2);
  EXPECT_EQ(p.FollowNps.size(), 2u);
}

TEST_F(PlayerControllerEncountersTest, TheKissSideFollowsWhereTheCharacterStands) {
  PlayerController& p = MakePlayer();
  for (auto [x, kiss] : {std::pair{-2.0f, 1}, {2.0f, 2}}) {
    NpcController& man = MakeNpc("Man", {x, 0, 10});
    p.OnColliderEntity(MakeSpot(EntityType::男性NPC, man));
    EXPECT_EQ(AnimatorOf(p).GetInteger("battlekiss"), kiss) << x;
    EXPECT_EQ(p.kissPending.Get(), &man);
    AnimatorOf(p).SetInteger("battlekiss", 0);
    p.kissPending = nullptr;  // as if blown: the next spot is taken at once
  }
}

TEST_F(PlayerControllerEncountersTest, ACoupleOutOfHeartsLosesItsPartnerToTheKiss) {
  PlayerController& p = MakePlayer({.initHearts = 4});
  NpcController& woman = MakeNpc("Woman", {2, 0, 10});
  NpcController& partner = MakeNpc("Partner", {2.5f, 0, 10});
  woman.NpcHearts = 0;
  woman.NpcTrs = {&partner};
  p.OnColliderEntity(MakeSpot(EntityType::情侣型NPC, woman));
  EXPECT_NE(AnimatorOf(p).GetInteger("battlekiss"), 0);  // a kiss, not a duel
  for (int i = 0; i < 100 && p.HeartVal() == 4; ++i) Frames(1);  // the clip's frame 18
  Frames(30);
  ASSERT_EQ(p.FollowNps.size(), 1u);
  EXPECT_EQ(p.FollowNps[0].Get(), &partner);
  EXPECT_FALSE(woman.IsFollow);
  EXPECT_EQ(p.HeartVal(), 3);
}

TEST_F(PlayerControllerEncountersTest, ARivalWithHeartsStopsHerForADuel) {
  PlayerController& p = MakePlayer({.initHearts = 6});
  p.MovePart->CanMove = true;
  NpcController& queen = MakeNpc("Queen", {0, 0, 10});
  queen.NpcHearts = 3;
  p.OnColliderEntity(MakeSpot(EntityType::女王型女性NPC, queen));
  EXPECT_FALSE(p.MovePart->CanMove);
  EXPECT_EQ(AnimatorOf(p).GetInteger("battlekiss"), 0);
  EXPECT_EQ(queen.Player.Get(), &p);  // asked to face her
  Frames(25);  // the model's 0.25 s turn toward the queen, then the duel stance
  EXPECT_EQ(AnimatorOf(p).GetInteger("battle"), 0);  // set, and reset as the duel clip began
  EXPECT_TRUE(AnimatorOf(p).GetCurrentAnimatorStateInfo(0).IsName("对决1") ||
              AnimatorOf(p).GetCurrentAnimatorStateInfo(0).IsName("对决1循环") || AnimatorOf(p).IsInTransition(0));
}

TEST_F(PlayerControllerEncountersTest, ARivalOutOfHeartsLosesAtHerNextLandingHeart) {
  PlayerController& p = MakePlayer({.initHearts = 4});
  p.HeartGo = Template(R"({"name": "Heart"})");
  p.HeartMoveEffectGo = Template(R"({"name": "Burst"})");
  p.HeartTime = 0.1f;
  NpcController& queen = MakeNpc("Queen", {0, 0, 10});
  NpcController& a = MakeNpc("EntourageA", {-2, 0, 11});
  NpcController& b = MakeNpc("EntourageB", {2, 0, 11});
  queen.NpcTrs = {&a, &b};
  queen.NpcHearts = 0;  // her last heart is thrown
  p.curLookNpc = &queen;
  p.duelRival = &queen;
  p.MovePart->CanMove = false;

  const Vector3 hand = p.handTrR->position();
  p.Bullet();
  EXPECT_EQ(p.HeartVal(), 3);  // the throw costs her at once
  Frames(8);                   // 0.16 s: the heart has landed
  EXPECT_TRUE(queen.isLose);
  ASSERT_EQ(p.FollowNps.size(), 2u);
  EXPECT_EQ(p.FollowNps[0].Get(), &a);
  EXPECT_EQ(p.FollowNps[1].Get(), &b);
  GameObject* burst = GameObject::Find("Burst(Clone)");
  ASSERT_TRUE(burst);
  // With the queen out of hearts hers fly the whole way: as far as the two stand apart, from her
  // right hand toward the queen's (the queen's position, having no hand).
  ExpectNear(burst->transform().position(), hand + glm::normalize(Vector3(0, 0, 10) - hand) * 10.0f);
  Frames(15);  // the model turns back and she walks on
  EXPECT_TRUE(p.MovePart->CanMove);
  EXPECT_EQ(p.HeartVal(), 3);
  Frames(60);
  EXPECT_FALSE(GameObject::Find("Burst(Clone)"));  // gone after a second
  p.Bullet();  // the loop clip firing as she walks away: a won duel throws nothing more
  EXPECT_EQ(p.HeartVal(), 3);
  Frames(10);
  EXPECT_EQ(p.FollowNps.size(), 2u);
}

TEST_F(PlayerControllerEncountersTest, MissingEffectsAndBonesAreSaidOnceAndTheEncountersStillEnd) {
  PlayerController& p = MakePlayer({.hands = false, .initHearts = 6});
  EXPECT_EQ(CountFragment(engine::LogLevel::Error, "hand bones"), 1);
  p.HeartEffectGo = Template(R"({"name": "NoSystems"})");  // a stream without particle systems
  // Two kisses: the followers still join after the shortest delay.
  for (int i = 0; i < 2; ++i) {
    NpcController& man = MakeNpc(Named("Man", i), {2, 0, 10});
    p.curLookNpc = &man;
    p.OnKissFollow(false);
    Frames(30);
  }
  EXPECT_EQ(p.FollowNps.size(), 2u);
  EXPECT_EQ(CountFragment(engine::LogLevel::Error, "no particle system"), 1);
  // A duel without heart templates: the hearts still land, the rival still loses.
  NpcController& queen = MakeNpc("Queen", {0, 0, 10});
  queen.NpcHearts = 0;
  p.curLookNpc = &queen;
  p.duelRival = &queen;
  p.Bullet();
  p.Bullet();  // a heart is on its way to a rival out of hearts: no second one
  Frames(10);
  EXPECT_TRUE(queen.isLose);
  EXPECT_EQ(p.HeartVal(), 3);
  EXPECT_EQ(CountFragment(engine::LogLevel::Error, "no HeartGo"), 1);
  EXPECT_EQ(CountFragment(engine::LogLevel::Error, "no HeartMoveEffectGo"), 1);
}

TEST_F(PlayerControllerEncountersTest, AThrowWithoutARivalEndsAtOnce) {
  PlayerController& p = MakePlayer({.initHearts = 4});
  p.Bullet();
  Frames(20);
  EXPECT_EQ(p.HeartVal(), 4);
}

TEST_F(PlayerControllerEncountersTest, ABrokenRoadTakesTheLastFollowersAsPlanks) {
  PlayerController& p = MakePlayer();
  auto f = Followers(p, 5);
  ColliderEntity& gap = MakeCrossing(EntityType::断裂路面, 3, 0, 20);  // u = 20 / 5 = 4
  p.OnColliderEntity(gap);
  EXPECT_TRUE(p.isUpdateY);
  EXPECT_TRUE(p.isSucessBridage);
  EXPECT_FALSE(p.Rb->useGravity);
  ASSERT_EQ(p.FollowNps.size(), 2u);
  EXPECT_EQ(p.FollowNps[0].Get(), f[0]);
  EXPECT_EQ(p.FollowNps[1].Get(), f[1]);
  Frames(15);
  ExpectNear(f[4]->transform().position(), {0, 0, 1.5f + 4});
  ExpectNear(f[3]->transform().position(), {0, 0, 6 + 8});
  ExpectNear(f[2]->transform().position(), {0, 0, 9 + 12});
  ExpectNear(p.lastNpcPos, {0, 0, 21});
  EXPECT_NE(f[3]->gameObject().name().find("_Bridage_2"), std::string::npos);
}

TEST_F(PlayerControllerEncountersTest, AHighRoadStacksColumnsOfOneThenTwo) {
  PlayerController& p = MakePlayer();
  auto f = Followers(p, 10);
  p.OnColliderEntity(MakeCrossing(EntityType::高阶路面, 3, 0, 20));
  EXPECT_TRUE(p.isSucessBridage);
  EXPECT_EQ(p.FollowNps.size(), 7u);
  Frames(15);
  ExpectNear(f[9]->transform().position(), {0, 0, 1.5f + 4});
  ExpectNear(f[8]->transform().position(), {0, -2.6f, 4 + 8});
  ExpectNear(f[7]->transform().position(), {0, 0, 4 + 8});
  ExpectNear(p.lastNpcPos, {0, 0, 12});  // the last column's top
  EXPECT_NE(f[7]->gameObject().name().find("_Bridage_1"), std::string::npos);
}

TEST_F(PlayerControllerEncountersTest, ExactlyEnoughFollowersEmptyTheList) {
  for (EntityType kind : {EntityType::断裂路面, EntityType::高阶路面}) {
    PlayerController& p = MakePlayer();
    Followers(p, 3);
    p.OnColliderEntity(MakeCrossing(kind, 3, 0, 20));
    EXPECT_TRUE(p.FollowNps.empty());
    EXPECT_TRUE(p.isSucessBridage) << static_cast<int>(kind);
  }
}

TEST_F(PlayerControllerEncountersTest, TooFewPlanksLetHerFallAndLoseNearTheEnd) {
  LevelManager& level = MakeLevel();
  PlayerController& p = MakePlayer({.initHearts = 5});
  p.MovePart->MoveSpeed = 10;
  Followers(p, 1);
  p.OnColliderEntity(MakeCrossing(EntityType::断裂路面, 3, 0, 8));  // u = 1.6: the plank at 3.1
  EXPECT_FALSE(p.isSucessBridage);
  EXPECT_TRUE(p.FollowNps.empty());
  Frames(10);  // 0.2 s: 2 units on, the plank still ahead
  EXPECT_FALSE(p.Rb->useGravity);
  EXPECT_FALSE(level.IsComplete());
  Frames(10);  // past the plank, within 5 of the end
  EXPECT_TRUE(p.Rb->useGravity);
  EXPECT_TRUE(level.IsComplete());
  EXPECT_FALSE(p.isUpdateY);
  EXPECT_FALSE(p.CanInput);
}

TEST_F(PlayerControllerEncountersTest, LeavingTheEndOfACrossingLetsHerWalkOn) {
  PlayerController& p = MakePlayer();
  Followers(p, 4);
  ColliderEntity& gap = MakeCrossing(EntityType::断裂路面, 2, 0, 12);
  p.OnColliderEntity(gap);
  Frames(5);
  const float z = p.transform().position().z;
  EXPECT_GT(z, 0.4f);  // the crossing carries her along
  p.OnCrossingExit(gap.StartTr->gameObject());  // not the end
  EXPECT_TRUE(p.isUpdateY);
  p.OnCrossingExit(gap.EndTr->gameObject());
  EXPECT_FALSE(p.isUpdateY);
  EXPECT_TRUE(p.Rb->useGravity);
  EXPECT_TRUE(p.MovePart->CanMove);
}

TEST_F(PlayerControllerEncountersTest, LosingHeartsSendsTheFollowersAway) {
  PlayerController& p = MakePlayer({.initHearts = 1});
  auto f = Followers(p, 2);
  p.UpdateHeartVal(-1);
  for (NpcController* n : f) EXPECT_FALSE(n->IsFollow);  // walking away
}

}  // namespace
}  // namespace cw
