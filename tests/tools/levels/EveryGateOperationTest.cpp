// Every entry of the gate operations' table, followed through each reader of it: a track file
// types it with each of its signs, the builder writes it into the scene under its name, the game
// reads that scene and its gate applies the entry's arithmetic and shows its sign, the map writes
// the same label, and the level check names the gate by it. An operation added to the table is
// met here with no change to this test.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "LevelMap.h"
#include "Themes.h"
#include "TrackBuilder.h"
#include "TrackFixtures.h"
#include "TrackReader.h"
#include "platform/object/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/serialize/SceneReader.h"
#include "rules/GateOperation.h"
#include "support/RunProgram.h"
#include "support/TestEngine.h"
#include "track/ColliderEntity.h"

namespace {

using cw::levels::Track;
using cw::levels::TrackBuilder;
using cw::levels::TrackReader;
using cw::rules::GateOperation;
using Json = TrackBuilder::Json;

const std::string kSource = CHARMWALK_SOURCE_DIR;
constexpr int kOperand = 2;

// A track with one gate pair per operation: the operation (typed as given) on the left, the first
// operation's +1 on the right, so a level stays winnable whatever an operation does.
std::string TrackText(std::string_view (*form)(const GateOperation&)) {
  const auto ops = cw::rules::GateOperations();
  std::string text = "theme meadow\nhearts 20\nrow x1 x2\n";
  for (size_t i = 0; i < ops.size(); ++i)
    text += "gate " + std::to_string(20 + 20 * i) + " " + std::string(form(ops[i])) + std::to_string(kOperand) + " " +
            std::string(ops[0].sign) + "1\n";
  return text + "finish " + std::to_string(60 + 20 * ops.size()) + "\n";
}

const Json* Named(const Json& list, const std::string& name) {
  for (const Json& o : list)
    if (o.value("name", "") == name) return &o;
  return nullptr;
}

TEST(EveryGateOperation, TheReaderTheBuilderTheGameAndTheMapFollowTheTable) {
  cw::test::TestEngine te{{.packageDir = {}, .useDataDir = false}};
  const auto ops = cw::rules::GateOperations();
  for (size_t form = 0; form < std::tuple_size_v<decltype(GateOperation::typed)>; ++form) {
    // Each typed form of each operation, where it has one.
    TrackReader reader;
    std::string text = "theme meadow\nhearts 20\nrow x1 x2\n";
    std::vector<size_t> typed;
    for (size_t i = 0; i < ops.size(); ++i) {
      if (ops[i].typed[form].empty()) continue;
      text += "gate " + std::to_string(20 + 20 * typed.size()) + " " + std::string(ops[i].typed[form]) + std::to_string(kOperand) + " +1\n";
      typed.push_back(i);
    }
    if (typed.empty()) continue;
    text += "finish " + std::to_string(60 + 20 * typed.size()) + "\n";
    ASSERT_TRUE(reader.Read(text, "T.track", &cw::test::TestThemes())) << testing::PrintToString(reader.Errors());
    const Track& track = reader.Result();
    ASSERT_EQ(track.gates.size(), typed.size());
    for (size_t g = 0; g < typed.size(); ++g) {
      const GateOperation& op = ops[typed[g]];
      SCOPED_TRACE(std::string(op.name) + " typed " + std::string(op.typed[form]));
      EXPECT_EQ(track.gates[g].left.op, op.type);
      EXPECT_EQ(track.gates[g].left.value, kOperand);
      EXPECT_EQ(cw::levels::LevelMap::GateText(track.gates[g].left), std::string(op.sign) + std::to_string(kOperand));
    }

    // The scene the builder writes, as the game reads it.
    const Json scene = TrackBuilder::Scene(track, *cw::test::TestThemes().Find("meadow"), Json{{"objects", Json::array()}});
    const Json& pieces = (*Named(scene["objects"], "Track"))["children"];
    for (size_t g = 0; g < typed.size(); ++g) {
      const GateOperation& op = ops[typed[g]];
      SCOPED_TRACE(std::string(op.name));
      const Json* gate = Named(pieces, "Gate" + std::to_string(g + 1) + "_L");
      ASSERT_NE(gate, nullptr);
      const Json& overrides = (*gate)["overrides"];
      EXPECT_EQ(overrides[0]["fields"]["CurItem"], std::string(op.name));
      EXPECT_EQ(overrides.size(), op.loss ? 3u : 1u) << "a loss gate shows red, a gain gate keeps the template's look";

      engine::Scene holder("Extra", -1, "");
      const engine::Json read = {{"name", "Extra"},
                                 {"objects", {{{"name", "Gate"}, {"components", {{{"type", "ColliderEntity"}, {"fields", engine::Json::parse(overrides[0]["fields"].dump())}}}}}}}};
      std::string error;
      ASSERT_TRUE(engine::SceneReader::ReadScene(read, "extra.json", holder, error)) << error;
      auto& entity = *holder.GetRootGameObjects()[0]->GetComponent<cw::ColliderEntity>();
      EXPECT_EQ(entity.CurItem, op.type);
      EXPECT_EQ(entity.GetStr(), std::string(op.sign) + std::to_string(kOperand));
      for (int hearts : {-7, 0, 1, 7, 40}) EXPECT_EQ(entity.GetValue(hearts), op.apply(hearts, kOperand)) << hearts;
      EXPECT_EQ(entity.GetValue(INT_MAX), cw::rules::ApplyGate(op.type, INT_MAX, kOperand));
      for (engine::GameObject* root : std::vector<engine::GameObject*>(holder.GetRootGameObjects())) te.engine().DestroyImmediate(root);
    }
  }
}

TEST(EveryGateOperation, TheLevelCheckNamesEachGateByItsSign) {
  cw::test::TempDir dir;
  const std::string file = (dir.path() / "Ops.track").string();
  std::ofstream(file, std::ios::binary) << TrackText([](const GateOperation& op) { return op.sign; });
  const cw::test::ProgramOutput out = cw::test::RunProgram(
      "charmwalk-levels", "check '" + file + "' --themes " + kSource + "/tests/fixtures/tracks/themes.txt --base " + kSource +
                              "/assets/templates/Track/Base.json --verbose");
  // Taken or passed by, each gate of the best path is named with its label.
  for (const GateOperation& op : cw::rules::GateOperations())
    EXPECT_NE(out.text.find("gate left " + std::string(op.sign) + std::to_string(kOperand)), std::string::npos)
        << op.name << "\n" << out.text;
  EXPECT_NE(out.text.find("Ops (build index"), std::string::npos) << out.text;
}

}  // namespace
