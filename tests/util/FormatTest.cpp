// Filling "{0}"-style placeholders of message texts.
#include "util/Format.h"

#include <gtest/gtest.h>

#include <string>

namespace cw {
namespace {

// Checks the formatter from both sides: arguments are picked by index, so they can be reordered or
// repeated, and a brace group that names no supplied argument is copied through unchanged, not
// treated as an error.
TEST(FormatTest, PlaceholdersTakeTheirArgumentsAsText) {
  EXPECT_EQ(Format("{0}-{1}-{2}-{3}", 2024, 3, 7, 0), "2024-3-7-0");
  EXPECT_EQ(Format("{1} before {0}, {0} again", "a", "b"), "b before a, a again");
  EXPECT_EQ(Format("cann't find go, name={0} ", std::string_view("Top/Title")), "cann't find go, name=Top/Title ");
  EXPECT_EQ(Format("id:{0}", -5), "id:-5");
}

TEST(FormatTest, PlaceholdersWithoutAnArgumentStayAsTheyAre) {
  const struct {
    const char* pattern;
    const char* expected;
  } cases[] = {
      {"{1}", "{1}"},
      {"{}", "{}"},
      {"{x}", "{x}"},
      {"{0", "{0"},
      {"{-1}", "{-1}"},
      {"{99999999999999999999999999}", "{99999999999999999999999999}"},
      {"{0}{", "v{"},
      {"}{0}", "}v"},
  };
  // Each pattern gets one argument, so index 1 is already out of range, while "{0}{" still fills
  // its first group and gives "v{".
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(Format(c.pattern, "v"), c.expected);
  }
}

}  // namespace
}  // namespace cw
