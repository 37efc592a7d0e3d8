// The exact bytes of the table primitives: little-endian int32, varint-prefixed strings.
#include "core/config/TableWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace cw {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Negative values are stored as their 32-bit pattern, lowest byte first: -2 is 0xFFFFFFFE, so only
// its first byte differs from those of -1.
TEST(TableWriterTest, Int32IsFourBytesLittleEndianTwosComplement) {
  const struct {
    std::int32_t value;
    Bytes bytes;
  } cases[] = {
      {0, {0x00, 0x00, 0x00, 0x00}},
      {0x12345678, {0x78, 0x56, 0x34, 0x12}},
      {-1, {0xFF, 0xFF, 0xFF, 0xFF}},
      {-2, {0xFE, 0xFF, 0xFF, 0xFF}},
      {INT32_MIN, {0x00, 0x00, 0x00, 0x80}},
      {INT32_MAX, {0xFF, 0xFF, 0xFF, 0x7F}},
  };
  for (const auto& c : cases) {
    TableWriter writer;
    writer.WriteInt32(c.value);
    EXPECT_EQ(writer.Bytes(), c.bytes) << c.value;
  }
}

// The rows stand on both sides of each point where the prefix grows: 127 fits one byte and 128
// needs two, 16383 fits two and 16384 needs three. For 200, the low group 72 with the top bit set
// is 0xC8, and the remaining 1 follows.
TEST(TableWriterTest, StringLengthIsSevenBitGroupsLowestFirst) {
  const struct {
    std::size_t length;
    Bytes prefix;
  } cases[] = {
      {0, {0x00}},          // the empty string is the single byte 0
      {1, {0x01}},
      {127, {0x7F}},
      {128, {0x80, 0x01}},
      {200, {0xC8, 0x01}},
      {16383, {0xFF, 0x7F}},
      {16384, {0x80, 0x80, 0x01}},
  };
  for (const auto& c : cases) {
    TableWriter writer;
    writer.WriteString(std::string(c.length, 'x'));
    const Bytes& out = writer.Bytes();
    // This has to stop the test on failure, because the next line steps prefix.size() bytes into
    // out and would run past the end of a shorter result.
    ASSERT_EQ(out.size(), c.prefix.size() + c.length) << c.length;
    EXPECT_EQ(Bytes(out.begin(), out.begin() + c.prefix.size()), c.prefix) << c.length;
  }
}

// The prefix counts bytes, not characters, so it is 6 here and not 2.
TEST(TableWriterTest, StringBytesAreTheUtf8Form) {
  TableWriter writer;
  writer.WriteString("关卡");  // two characters, six bytes
  EXPECT_EQ(writer.Bytes(), (Bytes{0x06, 0xE5, 0x85, 0xB3, 0xE5, 0x8D, 0xA1}));
}

// With no columns the head ends after the two counts. Otherwise all names follow, then all types,
// then all flags, so a column's three texts are not adjacent. An empty flag still takes its one
// length byte, which keeps the lists equally long.
TEST(TableWriterTest, HeadHasColumnListsOnlyWhenThereAreColumns) {
  TableWriter none;
  none.WriteHead("h", 3, {});
  EXPECT_EQ(none.Bytes(), (Bytes{0x01, 'h', 3, 0, 0, 0, 0, 0, 0, 0}));

  const TableWriter::Column columns[] = {{"A", "int", "key"}, {"B", "string", ""}};
  TableWriter two;
  two.WriteHead("", 0, columns);
  EXPECT_EQ(two.Bytes(), (Bytes{0x00, 0, 0, 0, 0, 2, 0, 0, 0,             // header, rowCount, columnCount
                                0x01, 'A', 0x01, 'B',                      // names
                                0x03, 'i', 'n', 't', 0x06, 's', 't', 'r', 'i', 'n', 'g',  // types
                                0x03, 'k', 'e', 'y', 0x00}));              // flags
}

}  // namespace
}  // namespace cw
