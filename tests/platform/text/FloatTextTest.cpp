// The portable float text must be what the standard library's to_chars/from_chars give (the saved
// preferences and the prefs command print it), here checked against them where they exist.
#include "platform/text/FloatText.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace engine {
namespace {

// Without a format argument, to_chars gives the shortest text that reads back to the same float.
// It writes no terminator, so the string is cut at the returned end.
std::string StdText(float value) {
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, end);
}

// from_chars is content with a valid beginning: for "12abc" it gives 12 and stops at the "a".
// Checking that it reached the end turns such texts into a failure.
std::optional<float> StdParse(std::string_view text) {
  float value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

TEST(FloatText, KnownTexts) {
  // The shorter of plain and exponent form is used, and plain wins a tie: 1e+06 beats 1000000 and
  // 1e-04 beats 0.0001, but 0.001 and 1e-03 are equally long, so 0.001 stays.
  const std::vector<std::pair<float, std::string>> cases = {
      {0.0f, "0"},         {-0.0f, "-0"},      {1.5f, "1.5"},       {-2.25f, "-2.25"},   {100.0f, "100"},
      {1e6f, "1e+06"},     {123456.0f, "123456"}, {1e-5f, "1e-05"}, {0.0001f, "1e-04"}, {0.001f, "0.001"}, {0.1f, "0.1"},
      {3.4028235e38f, "3.4028235e+38"},     {1e-45f, "1e-45"},     {16777216.0f, "16777216"},
      {std::numeric_limits<float>::infinity(), "inf"},  {-std::numeric_limits<float>::infinity(), "-inf"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(FloatText(value), text) << text;
  EXPECT_EQ(FloatText(std::nanf("")), StdText(std::nanf("")));
}

// Every power of two (where the gap below a float is half the one above) and 300000 random bit
// patterns give the standard text.
TEST(FloatText, SameAsToChars) {
  std::vector<float> values;
  // From the smallest subnormal, 2^-149, to the largest power a float holds, 2^127. For the last
  // one 2 * p overflows to infinity, which still serves as the direction for nextafter.
  for (int e = -149; e <= 127; ++e) {
    const float p = std::ldexp(1.0f, e);
    values.insert(values.end(), {p, std::nextafter(p, 0.0f), std::nextafter(p, 2 * p)});
  }
  // The fixed seed gives the same values on each run, so a failure can be repeated.
  std::mt19937 random(7);
  for (int i = 0; i < 300000; ++i) values.push_back(std::bit_cast<float>(static_cast<uint32_t>(random())));
  int mismatches = 0;
  for (float v : values) {
    // The counter goes up for each mismatch, but only the first ten are printed, to keep a broken
    // build's output readable.
    if (FloatText(v) != StdText(v) && ++mismatches <= 10) {
      ADD_FAILURE() << std::bit_cast<uint32_t>(v) << ": " << FloatText(v) << " vs " << StdText(v);
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(FloatText, ParsesAsFromChars) {
  const std::vector<std::string> texts = {
      "1.5", "-1.5", "0", "-0", ".5", "5.", "1e3", "1E-3", "1e+3", "12abc", " 5", "5 ", "", "-", "+5", "0x10",
      "1e", "1e+", ".", "e5", "inf", "-INF", "Infinity", "infinit", "nan", "-nan", "NaN(abc_1)", "nan(", "nan()",
      "1e39", "-1e39", "1e-50", "1e-40", "3.4028235e38", "0.000000000000000000000000000000000000000000001",
      "123456789012345678901234567890", "1..2", "--1", "1e5.5",
  };
  for (const std::string& t : texts) {
    const std::optional<float> ours = ParseFloatText(t);
    const std::optional<float> theirs = StdParse(t);
    // Must stop the test on a difference, since both values are read below once ours is known to
    // be there.
    ASSERT_EQ(ours.has_value(), theirs.has_value()) << '"' << t << '"';
    if (!ours) continue;
    // A NaN never equals itself, so only its kind and sign are compared.
    if (std::isnan(*theirs)) {
      EXPECT_TRUE(std::isnan(*ours)) << t;
      EXPECT_EQ(std::signbit(*ours), std::signbit(*theirs)) << t;
    } else {
      // Comparing bits tells -0 from 0, which == would not.
      EXPECT_EQ(std::bit_cast<uint32_t>(*ours), std::bit_cast<uint32_t>(*theirs)) << t;
    }
  }
}

// What FloatText writes reads back to the same float.
TEST(FloatText, RoundTrips) {
  std::mt19937 random(11);
  for (int i = 0; i < 100000; ++i) {
    const float v = std::bit_cast<float>(static_cast<uint32_t>(random()));
    // The text does not keep a NaN's payload bits, so it could not pass the bit comparison below.
    if (std::isnan(v)) continue;
    const std::optional<float> back = ParseFloatText(FloatText(v));
    ASSERT_TRUE(back) << FloatText(v);
    EXPECT_EQ(std::bit_cast<uint32_t>(*back), std::bit_cast<uint32_t>(v)) << FloatText(v);
  }
}

}  // namespace
}  // namespace engine
