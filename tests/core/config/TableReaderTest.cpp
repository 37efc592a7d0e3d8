// Reading the table primitives back, and every way the bytes can run out or lie.
#include "core/config/TableReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/config/TableWriter.h"

namespace cw {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Neither read names what it expects, so the reads must follow the writes one for one. Strings and
// ints are mixed so that a length misread by even one byte would spoil the values after it.
TEST(TableReaderTest, ReadsBackWhatTheWriterWrote) {
  const std::string longText(200, 'a');
  // 70000 is 4 * 16384 + 34 * 128 + 112, which makes the length bytes 0xF0, 0xA2, 0x04.
  const std::string big(70000, 'b');  // a three-byte length
  TableWriter writer;
  writer.WriteString("");
  writer.WriteInt32(-123456);
  writer.WriteString(longText);
  writer.WriteInt32(INT32_MIN);
  writer.WriteString("点击开始");
  writer.WriteString(big);
  writer.WriteInt32(INT32_MAX);

  TableReader reader(writer.Bytes());
  std::string s;
  std::int32_t i = 0;
  ASSERT_TRUE(reader.ReadString(s));
  EXPECT_EQ(s, "");
  ASSERT_TRUE(reader.ReadInt32(i));
  EXPECT_EQ(i, -123456);
  ASSERT_TRUE(reader.ReadString(s));
  EXPECT_EQ(s, longText);
  ASSERT_TRUE(reader.ReadInt32(i));
  EXPECT_EQ(i, INT32_MIN);
  ASSERT_TRUE(reader.ReadString(s));
  EXPECT_EQ(s, "点击开始");
  ASSERT_TRUE(reader.ReadString(s));
  EXPECT_EQ(s, big);
  ASSERT_TRUE(reader.ReadInt32(i));
  EXPECT_EQ(i, INT32_MAX);
  // The reads must end exactly at the end of the data. Bytes left over would mean that some read
  // took fewer than its write produced.
  EXPECT_EQ(reader.Remaining(), 0u);
  EXPECT_FALSE(reader.Failed());
}

TEST(TableReaderTest, TwoHundredByteStringHasTwoByteLength) {
  // 0xC8 carries 72 in its low seven bits, and its top bit says that another byte follows. 0x01
  // adds 1 * 128, giving 200.
  Bytes bytes{0xC8, 0x01};
  bytes.insert(bytes.end(), 200, 'z');
  TableReader reader(bytes);
  std::string s;
  ASSERT_TRUE(reader.ReadString(s));
  EXPECT_EQ(s, std::string(200, 'z'));
}

TEST(TableReaderTest, AcceptsALengthSpreadOverFiveBytes) {
  // Not the shortest form, but within the 5-byte limit: length 1.
  const Bytes bytes{0x81, 0x80, 0x80, 0x80, 0x00, 'x'};
  // The first byte gives 1, the three 0x80 bytes add empty groups and ask for more, and 0x00 ends
  // the length.
  TableReader reader(bytes);
  std::string s;
  ASSERT_TRUE(reader.ReadString(s));
  EXPECT_EQ(s, "x");
}

TEST(TableReaderTest, RefusesBrokenData) {
  enum Kind { Int, String };
  // The fifth length byte holds bits 28 and up. 0x0F there fills bits 28 to 31 and gives
  // 4294967295, while 0x10 would set bit 32 and is refused before the body is looked at.
  const struct {
    const char* name;
    Bytes bytes;
    Kind kind;
    const char* error;
  } cases[] = {
      {"int cut short", {0x01, 0x02, 0x03}, Int, "at byte 0: an int32 needs 4 bytes, 3 left"},
      {"nothing at all", {}, String, "at byte 0: string length cut off by the end of the data"},
      {"length cut short", {0x80}, String, "at byte 0: string length cut off by the end of the data"},
      {"six-byte length", {0x80, 0x80, 0x80, 0x80, 0x80, 0x00}, String, "at byte 0: string length longer than 5 bytes"},
      {"length past 32 bits", {0x80, 0x80, 0x80, 0x80, 0x10}, String, "at byte 0: string length does not fit 32 bits"},
      {"body cut short", {0x05, 'a', 'b'}, String, "at byte 0: string of 5 bytes, 2 left"},
      {"largest length", {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, String, "at byte 0: string of 4294967295 bytes, 0 left"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TableReader reader(c.bytes);
    std::string s = "untouched";
    std::int32_t i = 42;
    EXPECT_FALSE(c.kind == Int ? reader.ReadInt32(i) : reader.ReadString(s));
    EXPECT_EQ(reader.Error(), c.error);
    EXPECT_EQ(s, "untouched");
    EXPECT_EQ(i, 42);
    // A failed read moves the position back to where the item began. In "body cut short" the
    // length 5 had already been read when the two remaining bytes proved too few.
    EXPECT_EQ(reader.Position(), 0u);
  }
}

TEST(TableReaderTest, StaysFailedAfterAFailure) {
  // An int32 and a string "ab", then a length that runs past the end.
  const Bytes bytes{0x07, 0, 0, 0, 0x02, 'a', 'b', 0x09, 'c'};
  // The int takes bytes 0 to 3 and the string bytes 4 to 6, so the bad length stands at byte 7
  // with only 'c' behind it.
  TableReader reader(bytes);
  std::int32_t i = 0;
  std::string s;
  ASSERT_TRUE(reader.ReadInt32(i));
  ASSERT_TRUE(reader.ReadString(s));
  EXPECT_FALSE(reader.ReadString(s));
  EXPECT_EQ(reader.Error(), "at byte 7: string of 9 bytes, 1 left");
  EXPECT_EQ(reader.Position(), 7u);
  // The first error is kept and nothing more is read.
  EXPECT_FALSE(reader.ReadInt32(i));
  // Two bytes remain from position 7, too few for an int32, so this read would have an error of
  // its own to report. The unchanged text shows that it does not replace the first.
  EXPECT_EQ(reader.Error(), "at byte 7: string of 9 bytes, 1 left");
  EXPECT_EQ(s, "ab");
}

}  // namespace
}  // namespace cw
