// Parsing table files: row keys from the flagged key column, duplicates, and files
// that end early or lie in their head.
#include "core/config/ConfigTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/config/BasicConfig.h"
#include "core/config/MusicData.h"
#include "core/config/TableWriter.h"
#include "platform/log/LogCapture.h"

namespace cw {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using Bytes = std::vector<std::uint8_t>;
using Column = TableWriter::Column;

// Describes the five fields in the order WriteRow writes them. Only the flags of ID and Name can
// be varied, as these decide what the row key is made of.
std::vector<Column> MusicColumns(const char* idFlag = "key", const char* nameFlag = "") {
  return {{"ID", "string", idFlag}, {"Name", "string", nameFlag}, {"Type", "int", ""},
          {"Default", "int", ""},   {"Size", "int", ""}};
}

// The fields carry no names or markers in the row, so their order here must match the order in
// which the record reads them.
void WriteRow(TableWriter& w, const MusicDataItem& item) {
  w.WriteString(item.ID);
  w.WriteString(item.Name);
  w.WriteInt32(item.Type);
  w.WriteInt32(item.Default);
  w.WriteInt32(item.Size);
}

// The columns argument changes the head only; each row still holds all five fields. That lets
// tests change the key flags, or list no columns, while the row data stays readable.
Bytes MusicFile(const std::vector<MusicDataItem>& rows, const std::vector<Column>& columns = MusicColumns()) {
  TableWriter w;
  w.WriteHead("test", static_cast<std::int32_t>(rows.size()), columns);
  for (const MusicDataItem& row : rows) WriteRow(w, row);
  return w.TakeBytes();
}

// The negative size in the last row checks that the sign of an integer survives writing and
// reading.
const std::vector<MusicDataItem> kSounds = {
    {"1", "bgm", 2, 1, 50},
    {"2", "gate", 1, 0, 60},
    {"3", "kiss", 1, 0, -70},
};

TEST(ConfigTableTest, ReadsEveryRowInFileOrder) {
  LogCapture log;
  const Bytes file = MusicFile(kSounds);
  // The second argument asks for the rows to be loaded as well; with false, only an empty table is
  // made.
  auto table = MusicData::Create(file, true);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->GetKeyList(), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(table->GetDataDic().size(), 3u);
  const MusicDataItem* kiss = table->GetColume("3");
  ASSERT_NE(kiss, nullptr);
  EXPECT_EQ(kiss->Name, "kiss");
  EXPECT_EQ(kiss->Type, 1);
  EXPECT_EQ(kiss->Size, -70);
  const MusicDataItem* bgm = table->GetColume("1");
  ASSERT_NE(bgm, nullptr);
  EXPECT_EQ(bgm->Default, 1);
  EXPECT_TRUE(log.Lines().empty());
}

TEST(ConfigTableTest, CreateWithoutInitGivesAnEmptyTable) {
  const Bytes file = MusicFile(kSounds);
  auto table = MusicData::Create(file, false);
  ASSERT_NE(table, nullptr);
  EXPECT_TRUE(table->GetKeyList().empty());
  EXPECT_TRUE(table->GetDataDic().empty());
}

// Each case writes the same single row under a different head, so any change in the key comes from
// the column list alone. A flag on Name is ignored, both name and flag must match in case, and a
// key column listed twice joins its value to itself with a plus sign, giving "7+7".
TEST(ConfigTableTest, RowKeyComesOnlyFromTheRecordsKeyColumnWhenFlagged) {
  const struct {
    const char* name;
    std::vector<Column> columns;
    std::string key;
  } cases[] = {
      {"ID flagged", MusicColumns("key"), "7"},
      {"ID and Name flagged", MusicColumns("key", "key"), "7"},
      {"nothing flagged", MusicColumns(""), ""},
      {"flag is case-sensitive", MusicColumns("Key"), ""},
      {"name is case-sensitive", {{"id", "string", "key"}, {"Name", "string", ""}}, ""},
      {"no columns at all", {}, ""},
      {"ID listed twice, both flagged", {{"ID", "string", "key"}, {"Name", "string", ""}, {"ID", "string", "key"}},
       "7+7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    const Bytes file = MusicFile({{"7", "kiss", 1, 0, 70}}, c.columns);
    auto table = MusicData::Create(file, true);
    ASSERT_NE(table, nullptr);
    // Braces make a list of one key here, so even an empty key has to be listed once.
    EXPECT_EQ(table->GetKeyList(), std::vector<std::string>{c.key});
    ASSERT_EQ(table->GetDataDic().count(c.key), 1u);
    EXPECT_EQ(table->GetDataDic().find(c.key)->second.Name, "kiss");
  }
}

TEST(ConfigTableTest, DuplicateKeyKeepsTheFirstRowAndIsListedTwice) {
  LogCapture log;
  const Bytes file = MusicFile({{"1", "bgm", 2, 0, 50}, {"2", "gate", 1, 0, 60}, {"1", "other", 1, 0, 10}});
  auto table = MusicData::Create(file, true);
  ASSERT_NE(table, nullptr);
  // The key list records each row read, while the dictionary holds one row per key. After a
  // duplicate the two therefore differ in size, here three keys against two rows.
  EXPECT_EQ(table->GetKeyList(), (std::vector<std::string>{"1", "2", "1"}));
  ASSERT_NE(table->GetColume("1"), nullptr);
  EXPECT_EQ(table->GetColume("1")->Name, "bgm");
  EXPECT_TRUE(log.Has(LogLevel::Error, "error when loading table : MusicData, colName : 1"));
}

TEST(ConfigTableTest, UnflaggedIdPutsEveryRowUnderTheEmptyKey) {
  LogCapture log;
  TableWriter w;
  const Column columns[] = {{"Id", "string", ""}, {"data", "string", ""}};
  w.WriteHead("test", 3, columns);
  for (const char* id : {"FrameRate", "StartLevel", "GateVibrationMs"}) {
    w.WriteString(id);
    w.WriteString("100");
  }
  auto table = BasicConfig::Create(w.Bytes(), true);
  ASSERT_NE(table, nullptr);
  // An unflagged Id adds nothing to the key, so all three rows get the empty one. The first is
  // kept and the other two are logged as duplicates.
  EXPECT_EQ(table->GetKeyList(), (std::vector<std::string>{"", "", ""}));
  ASSERT_EQ(table->GetDataDic().size(), 1u);
  EXPECT_EQ(table->GetDataDic().at("").Id, "FrameRate");
  int duplicates = 0;
  // The whole text is compared, and it ends right after the colon because the duplicate key is
  // empty.
  for (const auto& line : log.Lines()) duplicates += line.text == "error when loading table : BasicConfig, colName : ";
  EXPECT_EQ(duplicates, 2);
}

TEST(ConfigTableTest, MissingKeyIsLoggedAndGivesNothing) {
  LogCapture log;
  const Bytes file = MusicFile(kSounds);
  auto table = MusicData::Create(file, true);
  EXPECT_EQ(table->GetColume("99"), nullptr);
  EXPECT_TRUE(log.Has(LogLevel::Error, "fail to get data from MusicData , the key = 99!!"));
  EXPECT_EQ(table->GetColume(" 1"), nullptr);  // the table itself matches exactly
}

// Cut a good file at every length: never a crash, never a partial row, and the rows
// that were whole before the cut are kept.
TEST(ConfigTableTest, FileCutAnywhereKeepsTheWholeRowsBeforeTheCut) {
  // A file without rows is just the head, so its length marks where the first row starts in the
  // full file.
  const Bytes head = MusicFile({});
  std::vector<std::size_t> rowEnds;  // file length after each row
  {
    // Writes the rows one at a time to note where each ends. The head must be the same as that of
    // the full file, or the offsets would not fit it.
    TableWriter w;
    w.WriteHead("test", 3, MusicColumns());
    for (const MusicDataItem& row : kSounds) {
      WriteRow(w, row);
      rowEnds.push_back(w.Bytes().size());
    }
  }
  const Bytes file = MusicFile(kSounds);
  // Confirms that the offsets and the full file agree before the loop relies on them.
  ASSERT_EQ(file.size(), rowEnds.back());
  for (std::size_t length = 0; length < file.size(); ++length) {
    SCOPED_TRACE(length);
    LogCapture log;
    // The span ends at the cut, so the reader cannot see the bytes after it although they are
    // still in memory.
    const std::span<const std::uint8_t> cut(file.data(), length);
    auto table = MusicData::Create(cut, true);
    // A cut inside the head gives no table at all. From the end of the head onwards there is a
    // table, even if it has no rows yet.
    if (length < head.size()) {
      EXPECT_EQ(table, nullptr);
      EXPECT_TRUE(log.HasFragment(LogLevel::Error, "error when loading table : MusicData, unreadable"));
      continue;
    }
    ASSERT_NE(table, nullptr);
    // Counts the rows that end at or before the cut. A cut exactly at the end of the first row
    // gives 1, so the log has to name row 2 of 3. The loop stops short of the full length, so at
    // least one row is always missing.
    std::size_t whole = 0;
    while (whole < rowEnds.size() && rowEnds[whole] <= length) ++whole;
    EXPECT_EQ(table->GetKeyList().size(), whole);
    EXPECT_EQ(table->GetDataDic().size(), whole);
    EXPECT_TRUE(log.HasFragment(LogLevel::Error, "error when loading table : MusicData, row " +
                                                     std::to_string(whole + 1) + " of 3 cut off at byte"));
    auto again = MusicData::Create(cut, false);
    // Init reports the cut by returning false, which Create does not pass on: it still returns the
    // table with the whole rows.
    EXPECT_FALSE(again->Init(cut));
  }
}

// The head is written field by field so that its counts can contradict what follows. Negative
// counts are refused, and so is a column count that the remaining bytes cannot hold.
TEST(ConfigTableTest, HeadThatLiesGivesNoTable) {
  const struct {
    const char* name;
    std::int32_t rows;
    std::int32_t columns;
  } cases[] = {
      {"negative row count", -1, 0},
      {"negative column count", 0, -5},
      {"column count past the end", 0, 2000000000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    TableWriter w;
    w.WriteString("test");
    w.WriteInt32(c.rows);
    w.WriteInt32(c.columns);
    EXPECT_EQ(MusicData::Create(w.Bytes(), true), nullptr);
    EXPECT_TRUE(log.HasFragment(LogLevel::Error, "error when loading table : MusicData, "));
  }
}

TEST(ConfigTableTest, HugeRowCountStopsWhereTheDataEnds) {
  LogCapture log;
  TableWriter w;
  // The head promises 2147483647 rows but only one follows. Reading must stop at the end of the
  // data and keep that row, without relying on the promised count.
  w.WriteHead("test", INT32_MAX, MusicColumns());
  WriteRow(w, kSounds[0]);
  auto table = MusicData::Create(w.Bytes(), true);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->GetKeyList(), std::vector<std::string>{"1"});
  EXPECT_TRUE(log.HasFragment(LogLevel::Error, "row 2 of 2147483647 cut off"));
}

}  // namespace
}  // namespace cw
