// The themes file: palettes with a fault refused by line, a good one read with its defaults.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Themes.h"

namespace {

using cw::levels::Themes;

// Feeds text straight to Themes::Read and compares the complete list of errors, so both a missing
// message and an extra one fail. Faults are collected, each with its file and line, and not cut
// off at the first. Each faulty text gets a fresh Themes, and the last part reads a good palette
// and looks it up by name.
TEST(Themes, RefusesFaultyPalettes) {
  struct Case {
    std::string text;
    std::vector<std::string> errors;
  } cases[] = {
      {"sky 1 1 1\n", {"t.txt:1: sky 1 1 1: before the first theme"}},
      {"theme a\nsky 1 1\n",
       {"t.txt:2: sky 1 1: expected sky R G B (each 0 to 1)", "t.txt:1: theme a: lacks sky", "t.txt:1: theme a: lacks horizon",
        "t.txt:1: theme a: lacks ground", "t.txt:1: theme a: lacks road", "t.txt:1: theme a: lacks side",
        "t.txt:1: theme a: lacks line", "t.txt:1: theme a: lacks light"}},
      {"", {"t.txt:1: theme: no theme in the file"}},
  };
  // In the second case the short sky line counts twice: once as malformed, and again because the
  // theme then has no sky.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Themes themes;
    EXPECT_FALSE(themes.Read(c.text, "t.txt"));
    EXPECT_EQ(themes.Errors(), c.errors);
  }
  const std::string good = "theme a\nsky 0.1 0.2 0.3\nhorizon 1 1 1\nground 0 0 0\nroad 1 1 1\nside 1 1 1\nline 1 1 1\nlight 1 1 1\n";
  struct Bad {
    std::string line;
    std::string error;
  } bad[] = {
      {"sky 1 1 1", "t.txt:9: sky 1 1 1: sky is given twice (line 2)"},
      {"fog 1 1.5 1", "t.txt:9: fog 1 1.5 1: a colour's part is 0 to 1, not 1.5"},
      {"fog 1 nan 1", "t.txt:9: fog 1 nan 1: \"nan\" is not a number"},
      {"glow 1 1 1", "t.txt:9: glow 1 1 1: unknown entry \"glow\""},
      {"theme a", "t.txt:9: theme a: theme a is given twice (line 1)"},
  };
  for (const Bad& b : bad) {
    Themes themes;
    EXPECT_FALSE(themes.Read(good + b.line + "\n", "t.txt"));
    // One added line must give exactly one error, so a fault does not set off others in a palette
    // that is otherwise complete.
    EXPECT_EQ(themes.Errors(), std::vector<std::string>{b.error});
  }
  Themes themes;
  ASSERT_TRUE(themes.Read(good, "t.txt"));
  const Themes::Theme* a = themes.Find("a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->sky, (Themes::Colour{0.1, 0.2, 0.3}));
  EXPECT_EQ(a->fog, a->horizon);  // the horizon's unless given
}

}  // namespace
