// charmwalk-rules, whose JSON the build's Python scripts read the rules from: the table as the
// game has it, every sign intact, the build's rules.json the same, and a file written whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "rules/Crossing.h"
#include "rules/Finish.h"
#include "rules/GateOperation.h"
#include "support/RunProgram.h"
#include "support/TestEngine.h"

namespace {

using cw::test::ProgramOutput;
using cw::test::RunProgram;

// Runs charmwalk-rules as a program of its own and holds its JSON against the rule constants
// compiled into this test. ExpectTheRules makes that comparison for the printed text and for a
// file the tool wrote, while ReadAll fetches the build's copy as raw bytes to match against the
// output. The exit codes are part of the contract: 0 for success, 1 for an output that cannot be
// written, 2 for a bad command line.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The sizes are asserted first because the loop indexes a const JSON array, where an index past
// the end is undefined. A failed ASSERT leaves only this helper; the calling test carries on.
void ExpectTheRules(const nlohmann::json& j) {
  const auto ops = cw::rules::GateOperations();
  ASSERT_EQ(j["gate_operations"].size(), ops.size());
  for (size_t i = 0; i < ops.size(); ++i) {
    const nlohmann::json& o = j["gate_operations"][i];
    SCOPED_TRACE(std::string(ops[i].name));
    EXPECT_EQ(o["value"], static_cast<int>(ops[i].type));
    EXPECT_EQ(o["name"], std::string(ops[i].name));
    EXPECT_EQ(o["sign"], std::string(ops[i].sign));
    EXPECT_EQ(o["typed"][0], std::string(ops[i].sign));
    EXPECT_EQ(o["loss"], ops[i].loss);
    EXPECT_EQ(o["operand"], nlohmann::json::array({ops[i].minOperand, ops[i].maxOperand}));
  }
  // Compared without a tolerance, so the JSON must carry enough digits to read back as the same
  // number.
  EXPECT_EQ(j["column_step"].get<double>(), cw::rules::Crossing::kColumnStep);
  EXPECT_EQ(j["stair_first_step"].get<double>(), cw::rules::Finish::kFirstStep);
  EXPECT_EQ(j["stair_step"].get<double>(), cw::rules::Finish::kStep);
}

TEST(RulesTool, PrintsTheGamesRulesAndTheBuildsFileHoldsThem) {
  const ProgramOutput out = RunProgram("charmwalk-rules", "--json");
  ASSERT_EQ(out.code, 0) << out.text;
  ExpectTheRules(nlohmann::json::parse(out.text));
  EXPECT_EQ(out.text, ReadAll(CHARMWALK_BIN_DIR "/rules.json")) << "the build's rules.json is out of date";
}

TEST(RulesTool, WritesAFileWholeOrSaysWhy) {
  cw::test::TempDir dir;
  const std::string file = (dir.path() / "rules.json").string();
  ProgramOutput out = RunProgram("charmwalk-rules", "--json '" + file + "'");
  ASSERT_EQ(out.code, 0) << out.text;
  // A file cut short would make parse throw and so fail the test.
  ExpectTheRules(nlohmann::json::parse(std::ifstream(file)));
  EXPECT_FALSE(std::filesystem::exists(file + ".part"));

  out = RunProgram("charmwalk-rules", "--json '" + (dir.path() / "no/such/dir/rules.json").string() + "'");
  EXPECT_EQ(out.code, 1);
  EXPECT_NE(out.text.find("cannot write"), std::string::npos) << out.text;
  for (const char* bad : {"", "--yaml", "--json a b"}) {
    out = RunProgram("charmwalk-rules", bad);
    EXPECT_EQ(out.code, 2) << bad;
    EXPECT_NE(out.text.find("usage: charmwalk-rules"), std::string::npos) << out.text;
  }
  EXPECT_EQ(RunProgram("charmwalk-rules", "--help").code, 0);
}

}  // namespace
