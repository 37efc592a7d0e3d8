// ColliderEntity: the gates' arithmetic and labels, what OnDelete leaves standing, the direction
// along a gap or step from real ray casts on the road, and a level of gates placed from one
// template with overrides, linked to objects outside their instances.
#include "track/ColliderEntity.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/log/LogCapture.h"
#include "platform/object/GameObject.h"
#include "platform/object/LayerMask.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/serialize/SceneReader.h"
#include "platform/ui/TextMesh.h"
#include "support/TestEngine.h"
#include "track/NpcController.h"

namespace cw {
namespace {

using engine::GameObject;
using engine::LogLevel;
using engine::Vector3;
using E = EntityType;
using Op = ValueChangeType;

// The package with the level that GatesLevelTest loads; the other fixtures here run on an engine
// without a package.
const std::string kFixture = std::string(CHARMWALK_SOURCE_DIR) + "/tests/fixtures/track";

// Compares within a tolerance because the directions come out of ray hits and a normalisation in
// floats.
void ExpectNear(const Vector3& got, const Vector3& want) {
  EXPECT_NEAR(got.x, want.x, 1e-4f);
  EXPECT_NEAR(got.y, want.y, 1e-4f);
  EXPECT_NEAR(got.z, want.z, 1e-4f);
}

class ColliderEntityTest : public ::testing::Test {
 protected:
  // Makes a trigger by setting its fields directly, on an object whose name, "Trigger", the
  // divide-by-zero test expects in the log. The tests built on it run no frame, so the answers
  // must follow from the fields alone, without any set-up at start.
  ColliderEntity& Make(E kind, Op op = Op::加, int value = 1) {
    auto* c = GameObject::Create("Trigger")->AddComponent<ColliderEntity>();
    c->CurEntity = kind;
    c->CurItem = op;
    c->Value = value;
    return *c;
  }
  // GoogleTest builds the fixture anew for each test, so the log counts below start from an empty
  // log.
  test::TestEngine te_{{.packageDir = {}, .useDataDir = false}};
};

TEST_F(ColliderEntityTest, AGatesArithmeticAndEveryOtherKindLeavingTheValueAlone) {
  struct Case {
    E kind;
    Op op;
    int value, in, out;
  };
  // The kind is looked at before the operation: E::男性NPC with Op::乘 and 9 returns the 4 it was
  // given, not 36. An operation outside the enum, 7 here, also returns its input.
  for (const Case& c : {
           Case{E::爱心值, Op::加, 5, 3, 8},
           Case{E::爱心值, Op::减, 5, 3, -2},  // clamping at 0 is the player's business
           Case{E::爱心值, Op::乘, 2, 7, 14},
           Case{E::爱心值, Op::除, 2, 7, 3},
           Case{E::爱心值, Op::除, 2, -7, -3},  // toward zero, not down
           Case{E::爱心值, Op::除, -2, 7, -3},
           Case{E::爱心值, static_cast<Op>(7), 5, 4, 4},
           Case{E::男性NPC, Op::乘, 9, 4, 4},
           Case{E::断裂路面, Op::加, 3, 4, 4},
           Case{E::终点线, Op::减, 1, 4, 4},
       }) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.kind)) + "/" + std::to_string(static_cast<int>(c.op)) + "/" +
                 std::to_string(c.value) + " on " + std::to_string(c.in));
    EXPECT_EQ(Make(c.kind, c.op, c.value).GetValue(c.in), c.out);
  }
}

TEST_F(ColliderEntityTest, LabelsSignAGateAndShowTheValueAloneOtherwise) {
  struct Case {
    E kind;
    Op op;
    int value;
    std::string text;
  };
  // The sign needs both the kind E::爱心值 and a known operation. An operation of 9 falls back to the
  // bare number, and a queen's 12 shows no x although her operation is Op::乘.
  for (const Case& c : {
           Case{E::爱心值, Op::加, 5, "+5"},
           Case{E::爱心值, Op::减, 3, "-3"},
           Case{E::爱心值, Op::乘, 2, "x2"},  // the letter x, not the multiplication sign
           Case{E::爱心值, Op::除, 2, "\u00f72"},
           Case{E::爱心值, static_cast<Op>(9), 4, "4"},
           Case{E::断裂路面, Op::加, 1, "1"},
           Case{E::女王型女性NPC, Op::乘, 12, "12"},
       }) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Make(c.kind, c.op, c.value).GetStr(), c.text);
  }
}

TEST_F(ColliderEntityTest, ANewTriggerIsAnAddGateOfOne) {
  // Made without Make(), which would overwrite the defaults this test is about. A level that
  // leaves a field out relies on them.
  auto* c = GameObject::Create("New")->AddComponent<ColliderEntity>();
  EXPECT_TRUE(c->IsItem());
  EXPECT_EQ(c->GetValue(3), 4);
  EXPECT_EQ(c->GetStr(), "+1");
  EXPECT_EQ(c->NpcCount, 0);
  EXPECT_FALSE(c->NpcTr);
}

TEST_F(ColliderEntityTest, TheKindsAnswerTheirQuestions) {
  // IsItem, IsManNpc, IsLoversNpc, IsWomanNpc, IsNpc, IsBreakRoad, IsHighRoad, IsNeedNpc, IsEnd
  const std::string want[] = {"100000000", "010010000", "001010000", "000110000", "000001010", "000000110", "000000001"};
  // The kind's number is the index into want, so the enum's values and their order are part of
  // what is tested; a new kind needs its own row and a higher limit here.
  for (int kind = 0; kind <= 6; ++kind) {
    const ColliderEntity& c = Make(static_cast<E>(kind));
    std::string got;
    // The calls must stay in the order of the columns named above. Kind 1, "010010000", answers
    // yes to IsManNpc and IsNpc; kind 4, "000001010", to IsBreakRoad and IsNeedNpc.
    for (bool b : {c.IsItem(), c.IsManNpc(), c.IsLoversNpc(), c.IsWomanNpc(), c.IsNpc(), c.IsBreakRoad(), c.IsHighRoad(),
                   c.IsNeedNpc(), c.IsEnd()})
      got += b ? '1' : '0';
    EXPECT_EQ(got, want[kind]) << "kind " << kind;
  }
}

TEST_F(ColliderEntityTest, OnDeleteSwitchesEveryTriggerOffButTheFinishLine) {
  for (int kind = 0; kind <= 6; ++kind) {
    ColliderEntity& c = Make(static_cast<E>(kind));
    c.OnDelete();
    // The object is switched off, not destroyed, so it can still be asked here. Kind 6 is the
    // finish line.
    EXPECT_EQ(c.gameObject().activeSelf(), kind == 6) << "kind " << kind;
  }
}

TEST_F(ColliderEntityTest, ADivideGateOfZeroLeavesTheValueAndSaysSoOnce) {
  ColliderEntity& gate = Make(E::爱心值, Op::除, 0);
  EXPECT_EQ(gate.GetValue(7), 7);
  EXPECT_EQ(gate.GetValue(-3), -3);
  // GetValue ran twice above, yet a single error is logged: the trigger remembers that it has
  // reported.
  EXPECT_EQ(te_.log().Count(LogLevel::Error), 1);
  EXPECT_TRUE(te_.log().HasFragment(LogLevel::Error, "\"Trigger\": a divide gate of 0"));
}

TEST_F(ColliderEntityTest, ResultsBeyondTheIntegerRangeStopAtItsLimits) {
  struct Case {
    Op op;
    int value, in, out;
  };
  // The true results do not fit 32 bits, so the sum has to be done wider and then clamped. 8 *
  // 2^30 is 2^33, which would wrap to 0; 4 - INT32_MIN is 2147483652, five above the maximum;
  // INT32_MIN / -1 is 2^31, one above it, and undefined in plain int arithmetic.
  for (const Case& c : {
           Case{Op::乘, 8, 1 << 30, INT32_MAX},
           Case{Op::乘, -8, 1 << 30, INT32_MIN},
           Case{Op::乘, 1 << 16, 1 << 16, INT32_MAX},
           Case{Op::加, 5, INT32_MAX - 1, INT32_MAX},
           Case{Op::减, INT32_MIN, 4, INT32_MAX},
           Case{Op::减, 10, INT32_MIN + 3, INT32_MIN},
           Case{Op::除, -1, INT32_MIN, INT32_MAX},
           Case{Op::乘, 3, 1000, 3000},  // inside the range, as before
       }) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.op)) + " " + std::to_string(c.value) + " on " + std::to_string(c.in));
    EXPECT_EQ(Make(E::爱心值, c.op, c.value).GetValue(c.in), c.out);
  }
}

// A step: the low road's top at y = 0 for z in -3..3, the high road's at y = 2 for z in 5..11, and
// a plank on another layer hanging over the high road, which the rays must not see.
class GetDirTest : public ColliderEntityTest {
 protected:
  void SetUp() override {
    Box("Low", "Road", {0, -0.5f, 0}, {6, 1, 6});
    Box("High", "Road", {0, 1.5f, 8}, {6, 1, 6});
    Box("Plank", "Default", {0, 4, 8}, {6, 0.2f, 6});
    start_ = GameObject::Create("Start");
    end_ = GameObject::Create("End");
    // Both ends stand at y = 0.5, so a direction taken from their positions would be level. The
    // end lies below the high road's box, whose underside is at y = 1, so its top is found by a
    // ray that comes from above.
    start_->transform().set_position({0, 0.5f, 0});
    end_->transform().set_position({0, 0.5f, 8});
  }
  // The position is the box's centre and the size its full extent, so a road's top lies half its
  // height above the position. The layer decides whether GetDir's rays can hit the box.
  void Box(const std::string& name, const std::string& layer, Vector3 at, Vector3 size) {
    GameObject* go = GameObject::Create(name);
    go->set_layer(engine::LayerMask::NameToLayer(layer));
    go->transform().set_position(at);
    go->AddComponent<engine::BoxCollider>()->size = size;
  }
  // Sets both ends whatever the kind, so that the kinds that must ignore them can be tested with
  // them in place.
  ColliderEntity& Crossing(E kind) {
    ColliderEntity& c = Make(kind);
    c.StartTr = &start_->transform();
    c.EndTr = &end_->transform();
    return c;
  }
  GameObject* start_ = nullptr;
  GameObject* end_ = nullptr;
};

TEST_F(GetDirTest, AGapOrStepFollowsTheRoadSurfaceBetweenItsEnds) {
  // From the low top (0, 0, 0) up to the high top (0, 2, 8), whatever height the ends stand at.
  ExpectNear(Crossing(E::高阶路面).GetDir(), glm::normalize(Vector3(0, 2, 8)));
  ExpectNear(Crossing(E::断裂路面).GetDir(), glm::normalize(Vector3(0, 2, 8)));
}

TEST_F(GetDirTest, AnEndOffTheRoadStandsForItself) {
  end_->transform().set_position({20, 0.5f, 8});  // over nothing
  // The two ends are treated apart. The start still drops to the road at (0, 0, 0) while the end
  // keeps its own height of 0.5; had both kept their positions, the direction would have no upward
  // part.
  ExpectNear(Crossing(E::断裂路面).GetDir(), glm::normalize(Vector3(20, 0.5f, 8)));
}

TEST_F(GetDirTest, EveryOtherKindGoesStraightOnEvenWithEndsSet) {
  // With these ends a gap or step would climb toward (0, 2, 8), so a straight (0, 0, 1) shows that
  // they were not used.
  for (E kind : {E::爱心值, E::男性NPC, E::终点线}) ExpectNear(Crossing(kind).GetDir(), Vector3(0, 0, 1));
  ColliderEntity& open = Make(E::高阶路面);  // a level error: logged, not a crash
  ExpectNear(open.GetDir(), Vector3(0, 0, 1));
  EXPECT_TRUE(te_.log().HasFragment(LogLevel::Error, "needs StartTr and EndTr"));
}

// The fixture level: one gate template placed five times, a finish naming a stair instance's parts.
class GatesLevelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene_ = te_.engine().sceneManager().LoadSceneNow(0);
    // A fatal failure in SetUp keeps the test body from running, so the tests may use scene_
    // unchecked.
    ASSERT_NE(scene_, nullptr);
    te_.Step(1);  // the labels are set before the first frame
  }
  // Looks a path up from the scene's roots: the part before the first slash names a root, the
  // remainder goes to Transform::Find. Without a slash the root itself is the answer.
  GameObject& Find(const std::string& path) {
    const size_t slash = path.find('/');
    for (GameObject* root : scene_->GetRootGameObjects()) {
      if (root->name() != path.substr(0, slash)) continue;
      if (slash == std::string::npos) return *root;
      if (auto* t = root->transform().Find(path.substr(slash + 1))) return t->gameObject();
    }
    ADD_FAILURE() << "no " << path;
    // A reference has to name some object, so the first root stands in once the failure is
    // recorded; the scene must have at least one.
    return *scene_->GetRootGameObjects()[0];
  }
  ColliderEntity& Trigger(const std::string& path) { return *Find(path).GetComponent<ColliderEntity>(); }
  std::string Label(const std::string& gate) { return Find(gate + "/Panel/Label").GetComponent<engine::TextMesh>()->text; }

  test::TestEngine te_{{.packageDir = kFixture, .useDataDir = false}};
  engine::Scene* scene_ = nullptr;
};

TEST_F(GatesLevelTest, EachInstanceOfTheGateKeepsItsOwnOverrides) {
  EXPECT_EQ(Label("Track/Plus5"), "+5");
  EXPECT_EQ(Label("Track/Times2"), "x2");
  EXPECT_EQ(Label("Track/Minus3"), "-3");
  EXPECT_EQ(Label("Track/ManSpot"), "4");
  EXPECT_EQ(Label("Track/Gap"), "1");  // the template's Value, shown alone
  EXPECT_EQ(Trigger("Track/Times2").GetValue(3), 6);
  EXPECT_EQ(Trigger("Track/Minus3").GetValue(3), 0);
  // The colour is overridden on a child inside this one instance; the white label of Plus5 below
  // shows that the change did not reach the template or its other instances.
  EXPECT_EQ(Find("Track/Times2/Panel/Label").GetComponent<engine::TextMesh>()->color, engine::Vector4(1, 0.8f, 0.2f, 1));
  EXPECT_EQ(Find("Track/Plus5/Panel/Label").GetComponent<engine::TextMesh>()->color, engine::Vector4(1, 1, 1, 1));
  EXPECT_EQ(te_.log().Count(LogLevel::Error), 0);
}

TEST_F(GatesLevelTest, TriggersReachObjectsOutsideTheirInstances) {
  ColliderEntity& spot = Trigger("Track/ManSpot");
  EXPECT_TRUE(spot.IsManNpc());
  // The field holds the component on the man, not his object, and is resolved across two separate
  // branches of the scene.
  EXPECT_EQ(spot.NpcTr.Get(), Find("Characters/Man1").GetComponent<NpcController>());
  ColliderEntity& gap = Trigger("Track/Gap");
  EXPECT_TRUE(gap.IsBreakRoad());
  EXPECT_EQ(gap.NpcCount, 3);
  EXPECT_EQ(gap.EndTr.Get(), &Find("Track/GapEnd").transform());
  EXPECT_EQ(gap.StartTr.Get(), &Find("Track/GapStart").transform());
  ExpectNear(gap.GetDir(), Vector3(0, 0, 1));  // no road under it: end minus start
  // A scene field naming the parts of an instance.
  ColliderEntity& finish = Trigger("Track/Finish");
  EXPECT_TRUE(finish.IsEnd());
  EXPECT_EQ(finish.EndStartTr.Get(), &Find("FinishStair/Foot").transform());
  EXPECT_EQ(finish.EndEndTr.Get(), &Find("FinishStair/Top").transform());
}

TEST_F(GatesLevelTest, ADivideGateOfZeroStillLoadsInTheGame) {
  // The level checker refuses it; the game plays on with the value unchanged.
  engine::Scene holder("Extra", -1, "");
  std::string error;
  // The scene is read straight into a holder made by hand, beside the fixture level, so the
  // fixture's own files can stay free of errors.
  ASSERT_TRUE(engine::SceneReader::ReadScene(engine::Json::parse(R"({"name": "Extra", "objects": [
      {"template": "Test/Gate", "name": "Zero", "overrides": [{"type": "ColliderEntity", "fields": {"CurItem": "除", "Value": 0}}]}]})"),
                                             "extra.json", holder, error))
      << error;
  // Lets the new gate start, so the count below also covers its set-up: the one error is the
  // division's, not the label's.
  te_.Step(1);
  ColliderEntity& zero = *holder.GetRootGameObjects()[0]->GetComponent<ColliderEntity>();
  EXPECT_EQ(zero.GetStr(), "\u00f70");
  EXPECT_EQ(zero.GetValue(9), 9);
  EXPECT_EQ(te_.log().Count(LogLevel::Error), 1);
  // Works on a copy of the list, because destroying a root changes the scene's own list during the
  // loop. The objects have to go before the holder, which ends with this function while the engine
  // lives on.
  for (GameObject* root : std::vector<GameObject*>(holder.GetRootGameObjects())) te_.engine().DestroyImmediate(root);
}

}  // namespace
}  // namespace cw
