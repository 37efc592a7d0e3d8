// The track builder: what a track's scene holds, read back as the game reads it (the roads cut
// and raised, the overrides of each piece, the queen's entourage cut to size, the stair fitted
// to the row, the theme's colours and materials) and the road's shape it is laid on.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Themes.h"
#include "TrackFixtures.h"
#include "TrackBuilder.h"
#include "TrackReader.h"
#include "platform/object/GameObject.h"
#include "platform/render/Light.h"
#include "platform/scene/Scene.h"
#include "platform/serialize/SceneReader.h"
#include "player/PlayerController.h"
#include "support/TestEngine.h"
#include "tools/levels/TrackPackage.h"
#include "track/ColliderEntity.h"
#include "track/NpcController.h"

namespace {

namespace fs = std::filesystem;
using cw::levels::Themes;
using cw::levels::Track;
using cw::levels::TrackBuilder;
using cw::levels::TrackReader;
using Json = TrackBuilder::Json;

// CHARMWALK_SOURCE_DIR is set at compile time, so templates and fixtures are found whatever folder
// the test is run from.
const fs::path kSource = CHARMWALK_SOURCE_DIR;
const fs::path kFixtures = kSource / "tests/fixtures/tracks";

using cw::test::ReadText;
using cw::test::TestThemes;

// Parsed on the first call and shared by the tests after that; it is handed out const, so no test
// can change the base scene another one builds on.
const Json& Base() {
  static const Json base = Json::parse(ReadText(kSource / "assets/templates/Track/Base.json"));
  return base;
}

// A failed read is recorded with the reader's messages but does not stop the test: whatever the
// reader holds is still returned, so later failures in the same test may only follow from this
// one.
Track Read(const std::string& text, const std::string& file = "T.track") {
  TrackReader reader;
  EXPECT_TRUE(reader.Read(text, file, &TestThemes())) << testing::PrintToString(reader.Errors());
  return reader.Result();
}

// Gives the first object of that name directly in the list, without looking into children, or
// null. The pointer leads into the list, so the list must outlive it; an object without a name
// counts as named "".
const Json* Named(const Json& list, const std::string& name) {
  for (const Json& o : list)
    if (o.value("name", "") == name) return &o;
  return nullptr;
}

// The stair's positions the game counts: the length from its foot to its top over 3, rounded
// with a half going to the even neighbour.
int StairCount(const Json& finish) {
  // Rows here have at least one block, so -1 can never pass for a right count.
  const Json* top = Named(finish["children"], "RowTop");
  if (!top) return -1;
  const double foot[3] = {0, 0, Track::kFinishFoot};  // the template's StairFoot
  double d2 = 0;
  for (int i = 0; i < 3; ++i) d2 += std::pow((*top)["position"][i].get<double>() - foot[i], 2);
  // nearbyint, in the default rounding mode, sends a half to the even side: a length of 7.5 gives
  // 2.5 and counts 2, where std::round would say 3; 10.5 gives 3.5 and counts 4.
  return static_cast<int>(std::nearbyint(std::sqrt(d2) / 3.0));
}

// The sizes the reader measures spots with and the builder lays pieces by are the templates'.
TEST(TrackBuilder, ItsSizesAreTheTemplates) {
  // Returns a copy of the "object" part, so it outlives the parsed document it was taken from.
  auto object = [](const char* name) { return Json::parse(ReadText(kSource / "assets/templates/Track" / name))["object"]; };
  auto child = [](const Json& o, const char* name) -> const Json& { return *Named(o["children"], name); };
  // The size of the object's own first BoxCollider. Without one the failure is recorded and the
  // object itself is returned, only because the reference has to lead somewhere.
  auto box = [](const Json& o) -> const Json& {
    for (const Json& c : o["components"])
      if (c["type"] == "BoxCollider") return c["fields"]["size"];
    ADD_FAILURE() << "no trigger";
    return o;
  };
  const Json man = object("ManSpot.json");
  // She walks towards growing z, so a negative z puts the trigger before the man. The whole
  // numbers here compare equal to the same values written with decimals in the template.
  EXPECT_EQ(child(man, "Trigger")["position"], Json::array({0, 0, -Track::kSpotLead}));
  EXPECT_EQ(box(child(man, "Trigger")), Json::array({2 * Track::kSpotHalfWidth, 3, Track::kTriggerDepth}));
  const Json couple = object("CoupleSpot.json");
  EXPECT_EQ(child(couple, "Trigger")["position"], Json::array({0, 0, -Track::kSpotLead}));
  EXPECT_EQ(box(child(couple, "Trigger")), box(child(man, "Trigger")));
  const Json queen = object("QueenSpot.json");
  EXPECT_EQ(child(queen, "Trigger")["position"], Json::array({0, 0, -Track::kQueenLead}));
  // Every place up to the limit must exist and the next one must not, so the constant can be
  // neither larger nor smaller than what the template offers.
  for (int i = 1; i <= Track::kMaxEntourage; ++i)
    EXPECT_NE(Named(queen["children"], "Entourage" + std::to_string(i)), nullptr) << i;
  EXPECT_EQ(Named(queen["children"], "Entourage" + std::to_string(Track::kMaxEntourage + 1)), nullptr);
  const Json gap = object("BrokenRoad.json");
  // The template's origin lies kGapLead before the hole, so its end is the lead, the template's
  // own gap length and a little beyond the far edge, and as much below the road.
  EXPECT_EQ(child(gap, "End")["position"],
            Json::array({0, -Track::kGapEnd, Track::kGapLead + Track::kGapLength + Track::kGapEnd}));
  const Json high = object("HighRoad.json");
  EXPECT_EQ(child(high, "End")["position"], Json::array({0, Track::kStepHeight, Track::kStepLead + Track::kStepEnd}));
  const Json finish = object("Finish.json");
  EXPECT_EQ(child(finish, "StairFoot")["position"], Json::array({0, 0, Track::kFinishFoot}));
  // box returns a reference into its argument, here a temporary that lasts only until this
  // comparison is done; don't keep the reference.
  EXPECT_EQ(box(object("Gate.json")), Json::array({4.2, 3, Track::kGateDepth}));
  // The two gates' centres lie kGateX either side of the middle and each gate is 4.2 wide: 2 * 2.9
  // - 4.2 = 1.6.
  EXPECT_NEAR(2 * Track::kGateX - 4.2, 1.6, 1e-12);  // the gap between a pair, a little wider than she is
  const Json row = object("MultiplierRow.json");
  // Block 0 stands at kRowFirst and each next one kRowStep further; checking block 1 ties both
  // constants to the template at once.
  EXPECT_EQ(child(row, "Block1")["position"], Json::array({0, 0, Track::kRowFirst + Track::kRowStep}));
}

TEST(TrackBuilder, TheStairCountsOnePositionPerBlockOfTheRow) {
  for (int blocks = 1; blocks <= Track::kMaxBlocks; ++blocks) {
    std::string row = "row";
    // Three blocks give "row 1 2 3": each multiplier is the block's place counted from one, so the
    // last equals the length of the row.
    for (int i = 1; i <= blocks; ++i) row += " " + std::to_string(i);
    const Json scene = TrackBuilder::Scene(Read("theme meadow\nfinish 100\n" + row + "\n"), *TestThemes().Find("meadow"), Base());
    const Json& track = *Named(scene["objects"], "Track");
    EXPECT_EQ(StairCount(*Named(track["children"], "Finish")), blocks) << blocks;
    const Json& rowObject = *Named(track["children"], "MultiplierRow");
    // Fatal, because the next check indexes into the children and must not reach past their end.
    ASSERT_EQ(rowObject["children"].size(), static_cast<size_t>(blocks) + 2) << blocks;  // the dance floor, the podium
    // With three blocks there are five children, and index 3 holds the x3 block: one of the two
    // extra children comes before the blocks, the other after them.
    EXPECT_EQ(rowObject["children"][blocks]["components"][0]["fields"]["Multiple"], blocks);
  }
}

TEST(TrackBuilder, WithNoFollowerSheStopsOnTheDanceFloorShortOfTheFirstBlock) {
  const Json scene = TrackBuilder::Scene(Read("theme meadow\nfinish 100\nrow x2 x3 x5\n"), *TestThemes().Find("meadow"), Base());
  const Json& track = *Named(scene["objects"], "Track");
  const Json& row = *Named(track["children"], "MultiplierRow");
  const double foot = row["position"][2].get<double>();
  EXPECT_EQ(foot, 100 + Track::kFinishFoot);
  // She meets the line's trigger (0.3 deep either side) with her front (0.5 ahead of her) and
  // walks 12 on: her body, at most a frame's step (0.07) further, lies on the floor, before block 0.
  const double stop = 100 - 0.3 - 0.5 + 12;
  const Json& floor = *Named(row["children"], "DanceFloor");
  // Positions are local to the row, so its foot is added; the scale is the full length, so half of
  // it either side of the centre gives the edges.
  const double floorFrom = foot + floor["position"][2].get<double>() - floor["scale"][2].get<double>() / 2;
  const double floorTo = foot + floor["position"][2].get<double>() + floor["scale"][2].get<double>() / 2;
  // She stops at 111.2, so the floor has to begin before 110.7, where her back is.
  EXPECT_LT(floorFrom, stop - 0.5);
  // 0.57 is the front half of her body and one frame's step: the floor has to reach past 111.77.
  EXPECT_GT(floorTo, stop + 0.57);
  EXPECT_LE(floor["position"][1].get<double>() + floor["scale"][1].get<double>() / 2, 0.03);  // flush with the road
  const Json& first = *Named(row["children"], "Block0");
  // The block's near edge is its centre less half its depth. It has to lie beyond 112.27, half a
  // unit clear of the furthest her front can come.
  EXPECT_GT(foot + first["position"][2].get<double>() - Track::kRowDepth / 2, stop + 0.57 + 0.5);
}

TEST(TrackBuilder, OnlyATrackThatMayBeWonHandsOffCarriesTheMarkerTheCheckReads) {
  const std::string lesson = "theme meadow\nfinish 60\nrow x1\ngate 30 +3 +3\n";
  const Themes::Theme& theme = *TestThemes().Find("meadow");
  // Both scenes come from the same text but for the last line, so the marker can only be that
  // line's doing.
  const Json plain = TrackBuilder::Scene(Read(lesson), theme, Base());
  const Json tutorial = TrackBuilder::Scene(Read(lesson + "hands-off\n"), theme, Base());
  EXPECT_EQ(Named(plain["objects"], Track::kHandsOffMarker), nullptr);
  const Json* marker = Named(tutorial["objects"], Track::kHandsOffMarker);
  ASSERT_NE(marker, nullptr);
  // The whole object is compared, so a component or child added to the marker fails here. The
  // extra parentheses keep the macro from splitting at the commas inside the braces.
  EXPECT_EQ(*marker, (Json{{"name", Track::kHandsOffMarker}}));  // nothing for the game to run
}

TEST(TrackBuilder, TheRoadIsStraightWhereItMustBeAndWindsOnlyInABend) {
  const Track t = Read(ReadText(kFixtures / "AllPieces.track"), "AllPieces.track");
  double most = 0;
  // Starts where the first road does, behind z 0; steps of 0.25 are fine enough to come within
  // 0.01 of the bend's widest point.
  for (double z = -24; z <= t.RoadEnd(); z += 0.25) {
    const double x = t.CentreX(z);
    most = std::max(most, std::fabs(x));
    EXPECT_LE(std::fabs(x), 0.5 + 1e-9) << z;
    // Exactly zero, with no tolerance: outside the bend from 100 to 140 the centre line must not
    // drift at all.
    if (z <= 100 || z >= 140) EXPECT_EQ(x, 0.0) << z;
  }
  EXPECT_NEAR(most, 0.5, 0.01);  // as far as the bend says
  EXPECT_NEAR(t.Top(50), 1.2, 1e-9);
  EXPECT_EQ(t.Top(150), 0.0);
  EXPECT_EQ(t.StepsAt(199.9), 0);
  // A step belongs to the raised side: at 199.9 she is still on the lower road, at 200 already one
  // up.
  EXPECT_EQ(t.StepsAt(200), 1);
  EXPECT_NEAR(t.Top(280), 2 * Track::kStepHeight, 1e-9);
}

TEST(TrackBuilder, RoadsAreCutAtEachGapAndRaisedAtEachStep) {
  const Track t = Read(ReadText(kFixtures / "AllPieces.track"), "AllPieces.track");
  const Json scene = TrackBuilder::Scene(t, *TestThemes().Find("dusk"), Base());
  // The gaps at 150 (8 long) and 230 (5 long) leave a hole between two roads; the steps at 200 and
  // 260 end one road and begin the next at the same z, one step higher.
  struct Road {
    const char* name;
    double from, to;
    int steps;
  } roads[] = {{"Road", -24, 150, 0}, {"Road2", 158, 200, 0}, {"Road3", 200, 230, 1}, {"Road4", 235, 260, 1}, {"Road5", 260, 347, 2}};
  for (const Road& r : roads) {
    SCOPED_TRACE(r.name);
    const Json* road = Named(scene["objects"], r.name);
    ASSERT_NE(road, nullptr);
    const Json& f = (*road)["components"][0]["fields"];
    const double height = f["Height"].get<double>();
    // A raised road is made thicker, not lifted: its height grows by as much as its top, so on
    // flat stretches the nodes stay at -1.5 on each level.
    EXPECT_NEAR(height, 1.5 + r.steps * Track::kStepHeight, 1e-9);
    const Json& nodes = f["PathNodes"];
    EXPECT_EQ(nodes.front()[2].get<double>(), r.from);
    EXPECT_EQ(nodes.back()[2].get<double>(), r.to);
    // Each node on the road's shape, its top where she walks on that road.
    for (const Json& n : nodes) {
      const double z = n[2].get<double>();
      EXPECT_NEAR(n[0].get<double>(), t.CentreX(z), 1e-3);
      // The steps are passed in because z alone can't tell two roads apart where they meet: at 200
      // Road2 must end on the lower level while Road3 begins on the upper one.
      EXPECT_NEAR(n[1].get<double>() + height, t.Top(z, r.steps), 1e-3);
    }
    EXPECT_EQ(f["TopMaterial"]["asset"], "Themes/dusk/Top");
  }
  EXPECT_EQ(Named(scene["objects"], "Road6"), nullptr);
}

TEST(TrackBuilder, ThePiecesTakeTheirTemplatesAndTheThemeItsColours) {
  const Json scene = TrackBuilder::Scene(Read(ReadText(kFixtures / "AllPieces.track"), "AllPieces.track"), *TestThemes().Find("dusk"), Base());
  const Json& objects = scene["objects"];
  EXPECT_EQ(scene["name"], "AllPieces");
  std::vector<std::string> names;
  for (const Json& o : objects) names.push_back(o["name"]);
  // The full list in order, so an object too many, missing or moved fails as well.
  EXPECT_EQ(names, (std::vector<std::string>{"Main Camera", "Directional Light", "Render Settings", "Player", "Track", "Props", "Road",
                                             "Road2", "Road3", "Road4", "Road5", "Environment"}));
  const Json& track = (*Named(objects, "Track"))["children"];
  // There are three man templates, and the fourth man starts again with the first.
  const char* men[][2] = {{"Man1", "Track/ManSpot"}, {"Man2", "Track/ManSpot2"}, {"Man3", "Track/ManSpot3"}, {"Man4", "Track/ManSpot"}};
  for (const auto& m : men) EXPECT_EQ((*Named(track, m[0]))["template"], m[1]);
  EXPECT_EQ((*Named(track, "Man1"))["position"], Json::array({-3.4, 0.6, 40}));  // half up the hill
  // A loss gate shows red, a gain gate keeps the template's look.
  EXPECT_EQ((*Named(track, "Gate2_R"))["overrides"].size(), 3u);
  // 除 is Chinese for "divide", so with a value of 2 this is a loss gate; the text must be exactly
  // this one.
  EXPECT_EQ((*Named(track, "Gate2_R"))["overrides"][0]["fields"], (Json{{"CurItem", "除"}, {"Value", 2}}));
  EXPECT_EQ((*Named(track, "Gate1_L"))["overrides"].size(), 1u);
  EXPECT_EQ((*Named(track, "Gate1_L"))["position"], Json::array({-2.9, 0, 22}));
  // The theme: both skies, the light, the fog and ambient, the scenery's materials.
  const Themes::Theme& dusk = *TestThemes().Find("dusk");
  const Json& camera = *Named(objects, "Main Camera");
  // A theme's colours have three parts; the scene's have a fourth, always 1 here.
  EXPECT_EQ(camera["components"][0]["fields"]["skyTopColor"], Json::array({dusk.sky[0], dusk.sky[1], dusk.sky[2], 1}));
  EXPECT_EQ(camera["children"][0]["components"][0]["fields"]["skyHorizonColor"],
            Json::array({dusk.horizon[0], dusk.horizon[1], dusk.horizon[2], 1}));
  EXPECT_EQ((*Named(objects, "Directional Light"))["components"][0]["fields"]["color"],
            Json::array({dusk.light[0], dusk.light[1], dusk.light[2], 1}));
  const Json& settings = (*Named(objects, "Render Settings"))["components"][0]["fields"];
  EXPECT_EQ(settings["fogColor"], Json::array({dusk.fog[0], dusk.fog[1], dusk.fog[2], 1}));
  EXPECT_EQ(settings["ambientSkyColor"], Json::array({dusk.ambient[0], dusk.ambient[1], dusk.ambient[2], 1}));
  // Searched as text, so a material is found however deep it sits; the quotes around each path
  // keep a longer name from matching.
  const std::string environment = Named(objects, "Environment")->dump();
  for (const char* m : {"Ground", "Sand", "Grass", "Tree"}) {
    EXPECT_EQ(environment.find(std::string("\"Materials/") + m + "\""), std::string::npos) << m;
    EXPECT_NE(environment.find(std::string("\"Themes/dusk/") + m + "\""), std::string::npos) << m;
  }
  EXPECT_NE(environment.find("\"Materials/Cloud\""), std::string::npos);  // the clouds stay white
  // The materials the scene names, each written.
  const auto materials = TrackBuilder::Materials(dusk);
  ASSERT_EQ(materials.size(), TrackBuilder::ThemedMaterials().size());
  // rfind from position 0 can match only at the very start, so this asks whether the path begins
  // with the theme's folder.
  for (const auto& [path, material] : materials) EXPECT_EQ(path.rfind("Themes/dusk/", 0), 0u) << path;
  EXPECT_EQ(materials[0].second, (Json{{"shader", "Lit"}, {"color", Json::array({dusk.road[0], dusk.road[1], dusk.road[2], 1})}}));
}

TEST(TrackBuilder, TheBuiltSceneLoadsAsTheLevelItDescribes) {
  cw::test::TrackPackage package;
  const auto built = package.Build({(kFixtures / "AllPieces.track").string()});
  ASSERT_EQ(built.code, 0) << built.text;
  // The level checker takes it as it is.
  const auto checked = cw::test::RunProgram("charmwalk-levelcheck", "--package " + package.path() + " " + package.scene("AllPieces").string());
  EXPECT_EQ(checked.code, 0) << checked.text;
  EXPECT_NE(checked.text.find(": ok ("), std::string::npos) << checked.text;
  // The engine gets the temporary package, since only that one holds the themes' materials this
  // build wrote.
  cw::test::TestEngine te(cw::test::TestEngineOptions{.packageDir = package.path()});
  engine::Scene scene("AllPieces", -1, "");
  std::string error;
  ASSERT_TRUE(engine::SceneReader::ReadSceneFile(package.scene("AllPieces"), scene, error)) << error;
  te.Step(1);
  // Splits at the first slash: for "Track/Queen1/Queen" the root is "Track" and the rest is looked
  // up below it. A missing path is recorded as a failure and the first root returned, so the scene
  // must have one.
  auto find = [&](const std::string& path) -> engine::GameObject& {
    const std::string top = path.substr(0, path.find('/'));
    for (engine::GameObject* root : scene.GetRootGameObjects())
      if (root->name() == top) {
        if (top == path) return *root;
        engine::Transform* t = root->transform().Find(path.substr(top.size() + 1));
        if (t) return t->gameObject();
      }
    ADD_FAILURE() << "no " << path;
    return *scene.GetRootGameObjects()[0];
  };
  EXPECT_EQ(find("Player").GetComponent<cw::PlayerController>()->InitHeartVal, 3);
  // The queen brings two of her four; the others are not in the level.
  cw::NpcController& queen = *find("Track/Queen1/Queen").GetComponent<cw::NpcController>();
  EXPECT_EQ(queen.NpcHearts, 5);
  ASSERT_EQ(queen.NpcTrs.size(), 2u);
  // Compares the objects themselves, so the references must lead to this queen's own entourage,
  // and in order.
  EXPECT_EQ(queen.NpcTrs[0].Get(), find("Track/Queen1/Entourage1").GetComponent<cw::NpcController>());
  EXPECT_EQ(queen.NpcTrs[1].Get(), find("Track/Queen1/Entourage2").GetComponent<cw::NpcController>());
  EXPECT_TRUE(find("Track/Queen1/Entourage2").activeInHierarchy());
  // The unused places are switched off, not removed, so they can still be found by path.
  EXPECT_FALSE(find("Track/Queen1/Entourage3").activeInHierarchy());
  EXPECT_FALSE(find("Track/Queen1/Entourage4").activeInHierarchy());
  EXPECT_EQ(find("Track/Couple1/Couple/CoupleWoman").GetComponent<cw::NpcController>()->NpcHearts, 2);
  // A gap of 8 ends on its own end trigger, 0.5 beyond the far edge; one of 5 on the template's.
  cw::ColliderEntity& gap = *find("Track/BrokenRoad1/Trigger").GetComponent<cw::ColliderEntity>();
  EXPECT_EQ(gap.NpcCount, 1);
  ASSERT_TRUE(gap.EndTr);
  EXPECT_EQ(gap.EndTr.Get(), &find("Track/BrokenRoad1/GapEnd").transform());
  // 150 + 8 + 0.5 = 158.5; the second gap, below, ends at 230 + 5 + 0.5 = 235.5.
  EXPECT_NEAR(gap.EndTr->position().z, 150 + 8 + Track::kGapEnd, 1e-4);
  cw::ColliderEntity& gap2 = *find("Track/BrokenRoad2/Trigger").GetComponent<cw::ColliderEntity>();
  EXPECT_NEAR(gap2.EndTr->position().z, 230 + 5 + Track::kGapEnd, 1e-4);
  // The second step's crossing needs three, on the road already one step up.
  cw::ColliderEntity& high = *find("Track/HighRoad2/Trigger").GetComponent<cw::ColliderEntity>();
  EXPECT_EQ(high.NpcCount, 3);
  // The piece stands on the first step's level and its end one step above, so heights add up along
  // the track.
  EXPECT_NEAR(high.transform().position().y, Track::kStepHeight, 1e-4);
  EXPECT_NEAR(high.EndTr->position().y, 2 * Track::kStepHeight, 1e-4);
  // The finish's stair ends over the last of the four blocks.
  cw::ColliderEntity& line = *find("Track/Finish/Line").GetComponent<cw::ColliderEntity>();
  ASSERT_TRUE(line.EndEndTr);
  EXPECT_EQ(line.EndEndTr.Get(), &find("Track/Finish/RowTop").transform());
  // Block 0 is at kRowFirst, so the fourth block is three steps further, not four.
  EXPECT_NEAR(line.EndEndTr->position().z, 300 + Track::kFinishFoot + Track::kRowFirst + 3 * Track::kRowStep, 1e-4);
  EXPECT_NEAR(line.EndEndTr->position().y, 2 * Track::kStepHeight + 1 + 0.9 * 3, 1e-4);
  // The roots are copied into a vector first, so that destroying one can't disturb the loop, and
  // they go while the engine is still there.
  for (engine::GameObject* root : std::vector<engine::GameObject*>(scene.GetRootGameObjects())) te.engine().DestroyImmediate(root);
}

}  // namespace
