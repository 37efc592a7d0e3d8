// The levels as packaged: each one's mechanics are on the track where she can reach them, the
// roads keep her lane inside their edges and really break (and rise), and the level's own numbers
// give a good run a multiplier of 3 or more while a careless one runs out of hearts. The committed
// templates and levels are what their generators write.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/serialize/SceneReader.h"
#include "player/PlayerCamera.h"
#include "player/PlayerController.h"
#include "player/PlayerMovePart.h"
#include "player/Road.h"
#include "support/RunProgram.h"
#include "support/TestEngine.h"
#include "track/ColliderEntity.h"
#include "track/NpcController.h"
#include "track/StageEndMultiple.h"

namespace {

using namespace engine;
using cw::ColliderEntity;
using cw::EntityType;
using cw::ValueChangeType;

template <class T>
std::vector<T*> All(Scene& scene) {
  std::vector<T*> out;
  for (GameObject* root : scene.GetRootGameObjects())
    for (T* c : root->GetComponentsInChildren<T>(true)) out.push_back(c);
  return out;
}

// What each level holds.
struct LevelCase {
  const char* scene;
  int buildIndex;
  size_t gateOps;  // distinct gate operations
  size_t men, couples, queens, gaps, steps;
  size_t roads;
};

const LevelCase kLevels[] = {
    {"Level1", 1, 4, 3, 1, 1, 1, 1, 3},
    // The tracks' levels, one mechanic more at a time, then combined.
    {"Level2", 2, 4, 2, 0, 0, 0, 0, 1},  // gates, and two men to climb the row
    {"Level3", 3, 4, 6, 0, 0, 0, 0, 1},  // men
    {"Level4", 4, 3, 6, 0, 0, 1, 0, 2},  // a broken road
    {"Level5", 5, 3, 6, 3, 0, 1, 0, 2},  // couples
    {"Level6", 6, 4, 6, 1, 1, 1, 0, 2},  // the first queen
    {"Level7", 7, 4, 8, 2, 0, 0, 1, 2},  // a high road
    {"Level8", 8, 4, 6, 1, 1, 1, 0, 2},
    {"Level9", 9, 4, 9, 2, 1, 2, 1, 4},  // two gaps and a step
    {"Level10", 10, 4, 12, 3, 1, 1, 1, 3},
    {"Level11", 11, 4, 8, 2, 2, 1, 1, 3},  // two queens
    {"Level12", 12, 4, 10, 3, 2, 2, 1, 4},
};

void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.scene; }

class LevelScenesTest : public ::testing::TestWithParam<LevelCase> {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(SceneReader::ReadSceneFile(std::string(CHARMWALK_PACKAGE_DIR) + "/Scenes/" + GetParam().scene + ".json",
                                           scene_, error))
        << error;
    for (ColliderEntity* e : All<ColliderEntity>(scene_)) triggers_.push_back(e);
    std::sort(triggers_.begin(), triggers_.end(),
              [](ColliderEntity* a, ColliderEntity* b) { return a->transform().position().z < b->transform().position().z; });
    player_ = All<cw::PlayerController>(scene_).empty() ? nullptr : All<cw::PlayerController>(scene_).front();
  }
  std::vector<ColliderEntity*> Of(EntityType kind) const {
    std::vector<ColliderEntity*> out;
    for (ColliderEntity* e : triggers_)
      if (e->CurEntity == kind) out.push_back(e);
    return out;
  }

  cw::test::TestEngine te_{cw::test::TestEngineOptions{.useDataDir = false}};
  Scene scene_{GetParam().scene, GetParam().buildIndex, ""};
  std::vector<ColliderEntity*> triggers_;  // along the road
  cw::PlayerController* player_ = nullptr;
};

TEST_P(LevelScenesTest, TheHeroineAndTheCamerasAreWhereTheGameLooksForThem) {
  ASSERT_TRUE(player_);
  GameObject& her = player_->gameObject();
  EXPECT_EQ(her.name(), "Player");
  EXPECT_TRUE(her.GetComponent<cw::PlayerMovePart>() && her.GetComponent<cw::PlayerMovePart>()->ClickStart);
  EXPECT_TRUE(her.GetComponent<Rigidbody>() && her.GetComponent<CapsuleCollider>());
  EXPECT_EQ(player_->Cloths.size(), 6u);
  for (const auto& cloth : player_->Cloths) EXPECT_TRUE(cloth.TitleSp && cloth.ClothGo);
  EXPECT_TRUE(player_->HeartGo && player_->HeartEffectGo && player_->HeartMoveEffectGo && player_->FollowEftGo);
  EXPECT_TRUE(player_->LevelupEftGo);
  const auto cams = All<cw::PlayerCamera>(scene_);
  ASSERT_EQ(cams.size(), 1u);
  EXPECT_EQ(cams[0]->gameObject().name(), "Main Camera");
  // The player takes the finish view over as she wakes; it is hers or still the camera's child.
  const bool endView = cams[0]->transform().Find("EndCamera") || her.transform().Find("EndCamera");
  EXPECT_TRUE(endView);
}

TEST_P(LevelScenesTest, EveryMechanicIsOnTheTrack) {
  std::set<ValueChangeType> ops;
  for (ColliderEntity* g : Of(EntityType::爱心值)) ops.insert(g->CurItem);
  const LevelCase& c = GetParam();
  EXPECT_EQ(ops.size(), c.gateOps);
  EXPECT_EQ(Of(EntityType::男性NPC).size(), c.men);
  EXPECT_EQ(Of(EntityType::情侣型NPC).size(), c.couples);
  EXPECT_EQ(Of(EntityType::女王型女性NPC).size(), c.queens);
  EXPECT_EQ(Of(EntityType::断裂路面).size(), c.gaps);
  EXPECT_EQ(Of(EntityType::高阶路面).size(), c.steps);
  ASSERT_EQ(Of(EntityType::终点线).size(), 1u);
  for (ColliderEntity* e : triggers_) {
    SCOPED_TRACE(e->transform().GetPath());
    ASSERT_TRUE(e->gameObject().GetComponent<BoxCollider>());
    EXPECT_TRUE(e->gameObject().GetComponent<BoxCollider>()->isTrigger);
    if (e->IsNpc()) {
      ASSERT_TRUE(e->NpcTr);
      EXPECT_TRUE(dynamic_cast<cw::NpcController*>(e->NpcTr.Get()));
      EXPECT_FALSE(e->NpcTr->transform().IsChildOf(&e->transform()));  // still seen once the trigger goes
    }
    if (e->IsNeedNpc()) {
      ASSERT_TRUE(e->StartTr && e->EndTr);
      EXPECT_GT(e->NpcCount, 0);
      EXPECT_FALSE(e->EndTr->IsChildOf(&e->transform()));
      EXPECT_TRUE(e->EndTr->GetComponent<BoxCollider>() && e->EndTr->GetComponent<BoxCollider>()->isTrigger);
    }
  }
  ColliderEntity* end = Of(EntityType::终点线).front();
  ASSERT_TRUE(end->EndStartTr && end->EndEndTr);
  // The row stands under the stair, centred on world x 0, its pillars rising.
  const auto blocks = All<cw::StageEndMultiple>(scene_);
  ASSERT_GE(blocks.size(), 4u);
  float lastHeight = 0;
  for (cw::StageEndMultiple* b : blocks) {
    EXPECT_EQ(b->transform().parent(), blocks.front()->transform().parent());
    EXPECT_NEAR(b->transform().position().x, 0, 1e-3f);
    Transform* cube = b->transform().Find("Cube");
    ASSERT_TRUE(cube);
    EXPECT_GT(cube->localScale().y, lastHeight);
    lastHeight = cube->localScale().y;
    EXPECT_GT(b->transform().position().z, end->EndStartTr->position().z);
  }
}

TEST_P(LevelScenesTest, GatesComeInPairsOneOnEachSideAndNeverBothReachable) {
  std::map<int, std::vector<ColliderEntity*>> byZ;
  for (ColliderEntity* g : Of(EntityType::爱心值)) byZ[static_cast<int>(std::lround(g->transform().position().z))].push_back(g);
  EXPECT_GE(byZ.size(), 3u);
  ASSERT_TRUE(player_);
  const float radius = player_->gameObject().GetComponent<CapsuleCollider>()->radius;
  for (const auto& [z, pair] : byZ) {
    SCOPED_TRACE(z);
    ASSERT_EQ(pair.size(), 2u);
    const auto inner = [](ColliderEntity* g) {
      const auto* box = g->gameObject().GetComponent<BoxCollider>();
      return std::abs(g->transform().position().x) - box->size.x / 2;
    };
    EXPECT_LT(pair[0]->transform().position().x * pair[1]->transform().position().x, 0);
    // The space between the two is wider than she is, with room for the physics' contact margin,
    // so one walk takes one gate and a walk down the middle none.
    EXPECT_GT(inner(pair[0]) + inner(pair[1]), 2 * radius + 0.4f);
  }
}

TEST_P(LevelScenesTest, TheLaneStaysInsideEveryRoadAndTheRoadsBreakAndRise) {
  ASSERT_TRUE(player_);
  auto* move = player_->gameObject().GetComponent<cw::PlayerMovePart>();
  const float radius = player_->gameObject().GetComponent<CapsuleCollider>()->radius;
  const float lane = std::max(std::abs(move->MinX), std::abs(move->MaxX)) + radius;
  auto roads = All<cw::Road>(scene_);
  ASSERT_EQ(roads.size(), GetParam().roads);
  std::sort(roads.begin(), roads.end(), [](cw::Road* a, cw::Road* b) { return a->PathNodes.front().z < b->PathNodes.front().z; });
  for (cw::Road* r : roads) {
    // The spline sways a little beyond its nodes; a tenth of a unit of slack covers it.
    float sway = 0;
    for (const Vector3& n : r->PathNodes) sway = std::max(sway, std::abs(n.x));
    EXPECT_LT(lane + sway + 0.1f, r->Width / 2) << r->gameObject().name();
  }
  // Each crossing, in order, ends one road and begins the next: a real gap (the road before ends
  // after the gap's trigger, the next begins before its end) or a real step (the next road's top
  // lies a column step above where the one before ends).
  std::vector<ColliderEntity*> crossings = Of(EntityType::断裂路面);
  for (ColliderEntity* step : Of(EntityType::高阶路面)) crossings.push_back(step);
  std::sort(crossings.begin(), crossings.end(),
            [](ColliderEntity* a, ColliderEntity* b) { return a->transform().position().z < b->transform().position().z; });
  ASSERT_EQ(roads.size(), crossings.size() + 1);
  for (size_t k = 0; k < crossings.size(); ++k) {
    ColliderEntity* c = crossings[k];
    cw::Road* before = roads[k];
    cw::Road* after = roads[k + 1];
    SCOPED_TRACE(c->transform().GetPath());
    if (c->CurEntity == EntityType::断裂路面) {
      EXPECT_LT(c->transform().position().z, before->PathNodes.back().z);
      EXPECT_LT(before->PathNodes.back().z + 2, after->PathNodes.front().z);
    } else {
      const float topBefore = before->PathNodes.back().y + before->Height;
      const float topAfter = after->PathNodes.front().y + after->Height;
      EXPECT_GT(topAfter - topBefore, 2.0f);
      EXPECT_LT(c->transform().position().z, after->PathNodes.front().z);
    }
    EXPECT_GT(c->EndTr->position().z, after->PathNodes.front().z);
  }
  // The finish row's pillars stand on the last road.
  EXPECT_GT(All<cw::StageEndMultiple>(scene_).front()->transform().position().z, roads.back()->PathNodes.front().z);
}

// Her hearts and followers through the level, taking the better (or the worse) gate of each pair
// and winning every character she can afford; 0 hearts ends the run.
struct Tally {
  int hearts = 0;
  int followers = 0;
  bool lost = false;
  int multiplier = 0;
};

// With no follower she walks on alone, 12 units from the line, and stops over the block there.
int AloneMultiplier(const ColliderEntity& line, const std::vector<cw::StageEndMultiple*>& row) {
  const float stop = line.transform().position().z + 12;
  for (cw::StageEndMultiple* b : row)
    if (std::abs(b->transform().position().z - stop) <= 1.5f) return b->Multiple;
  return 1;
}

Tally Walk(const std::vector<ColliderEntity*>& triggers, int start, bool careful, const std::vector<cw::StageEndMultiple*>& row) {
  Tally run{start};
  for (size_t i = 0; i < triggers.size() && !run.lost; ++i) {
    ColliderEntity* e = triggers[i];
    if (e->IsItem()) {
      ColliderEntity* other = i + 1 < triggers.size() && triggers[i + 1]->IsItem() ? triggers[i + 1] : nullptr;
      const int a = e->GetValue(run.hearts), b = other ? other->GetValue(run.hearts) : a;
      run.hearts = careful ? std::max(a, b) : std::min(a, b);
      if (other) ++i;
    } else if (e->IsManNpc() || e->IsLoversNpc()) {
      if (!careful) continue;  // she walks past the men
      auto* npc = dynamic_cast<cw::NpcController*>(e->NpcTr.Get());
      const int duel = e->IsLoversNpc() && npc && npc->NpcHearts > 0 ? npc->NpcHearts + 2 : 0;
      if (duel > 0 && run.hearts <= duel) continue;  // a duel she cannot afford: she walks past
      run.hearts -= duel > 0 ? duel : 1;  // a kiss; a couple without hearts gives her partner
      run.followers += 1;
    } else if (e->IsWomanNpc()) {
      auto* queen = dynamic_cast<cw::NpcController*>(e->NpcTr.Get());
      // The duel is a race of hearts: as many as hers, and the two or so still in the air when
      // her last one lands.
      run.hearts -= queen->NpcHearts + 2;
      if (run.hearts <= 0) {
        run.lost = true;  // the queen outlasts her
        break;
      }
      run.followers += static_cast<int>(queen->NpcTrs.size());
    } else if (e->IsNeedNpc()) {
      // A broken road takes NpcCount followers; a high road columns of 1, 2, 4 ... as many.
      if (run.followers < e->NpcCount) run.lost = true;
      run.followers -= e->NpcCount;
    } else if (e->IsEnd()) {
      const int steps = static_cast<int>(row.size());
      run.multiplier = run.followers >= steps ? row.back()->Multiple
                       : run.followers > 0   ? row[run.followers - 1]->Multiple
                                             : AloneMultiplier(*e, row);
    }
    if (run.hearts <= 0) run.lost = true;
  }
  return run;
}

TEST_P(LevelScenesTest, AGoodRunWinsWithThreeOrMoreAndACarelessOneLoses) {
  ASSERT_TRUE(player_);
  auto row = All<cw::StageEndMultiple>(scene_);
  std::sort(row.begin(), row.end(), [](auto* a, auto* b) { return a->transform().position().z < b->transform().position().z; });
  // Every stair step needs a block: one per 3 units of stair, as the finish counts them.
  ColliderEntity* end = Of(EntityType::终点线).front();
  const float stair = glm::distance(end->EndStartTr->position(), end->EndEndTr->position());
  EXPECT_EQ(static_cast<size_t>(std::lround(stair / 3)), row.size());

  const Tally good = Walk(triggers_, player_->InitHeartVal, true, row);
  EXPECT_FALSE(good.lost);
  EXPECT_GE(good.multiplier, 3);
  EXPECT_GT(good.hearts, 0);
  const Tally careless = Walk(triggers_, player_->InitHeartVal, false, row);
  EXPECT_TRUE(careless.lost);
}

INSTANTIATE_TEST_SUITE_P(Packaged, LevelScenesTest, ::testing::ValuesIn(kLevels),
                         [](const auto& info) { return std::string(info.param.scene); });

TEST(LevelFiles, TheCommittedTemplatesAreWhatTheGeneratorWrites) {
  // The rules of play of this build, not of whichever build lies at the default place.
  const auto out = cw::test::RunShell("CHARMWALK_RULES=" CHARMWALK_BIN_DIR "/rules.json python3 " CHARMWALK_SOURCE_DIR
                                      "/tools/levels/make_templates.py --check");
  EXPECT_EQ(out.code, 0) << out.text;
}

}  // namespace
