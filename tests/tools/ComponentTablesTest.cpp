// The component tables of docs/architecture.md are the registry's: made again from the folders'
// registration functions, they must be what is committed, and every type the game registers
// must stand in a row.
#include "ComponentTables.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

using cw::docs::ComponentTables;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ComponentTables, TheArchitectureDocHoldsTheTablesTheRegistryMakes) {
  const ComponentTables::Result made = ComponentTables::Make();
  EXPECT_TRUE(made.unlisted.empty()) << "registered by no listed folder: " << testing::PrintToString(made.unlisted);
  // A few rows by hand, so that the tables cannot both be empty and match.
  for (const char* row : {"| `track/` | `RegisterTrackComponents()` (`track/TrackComponents`) | `PlayerBase`, `ColliderEntity`, "
                          "`NpcController`, `StageEndMultiple`, `DynamicObject` |",
                          "| `audio/` | `RegisterAudioTypes()` (`audio/AudioTypes`) | `AudioSource`, `AudioListener` |"})
    EXPECT_NE(made.markdown.find(row), std::string::npos) << row << "\n" << made.markdown;
  const std::string doc = ReadFile(std::string(CHARMWALK_SOURCE_DIR) + "/docs/architecture.md");
  const std::string committed = ComponentTables::Part(doc);
  ASSERT_FALSE(committed.empty()) << "docs/architecture.md has no component tables between their markers";
  EXPECT_EQ(committed, "\n\n" + made.markdown + "\n")
      << "the tables have drifted from the registry: run build/release/charmwalk-docs components --write docs/architecture.md";
}

TEST(ComponentTables, ReplacesOnlyBetweenItsMarkers) {
  std::string doc = std::string("before\n") + ComponentTables::kBegin + "\nold\n" + ComponentTables::kEnd + "\nafter\n";
  ASSERT_TRUE(ComponentTables::Replace(doc, "new\n"));
  EXPECT_EQ(doc, std::string("before\n") + ComponentTables::kBegin + "\n\nnew\n\n" + ComponentTables::kEnd + "\nafter\n");
  EXPECT_EQ(ComponentTables::Part(doc), "\n\nnew\n\n");
  std::string none = "no markers\n";
  EXPECT_FALSE(ComponentTables::Replace(none, "new\n"));
  EXPECT_EQ(none, "no markers\n");
}

}  // namespace
