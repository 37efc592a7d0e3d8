// The static table managers: loading, trimmed lookups, and the load order table.
#include "core/config/TableMgr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/config/BasicConfigMgr.h"
#include "core/config/DataInitTab.h"
#include "core/config/LanguageMgr.h"
#include "core/config/MusicDataMgr.h"
#include "core/config/TableWriter.h"
#include "platform/log/LogCapture.h"

namespace cw {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using Bytes = std::vector<std::uint8_t>;

// Builds a valid table with one row per id. The name is derived from the id, so "5" gives "clip5"
// and a lookup can be checked against the right row.
Bytes MusicFile(std::initializer_list<const char*> ids) {
  const TableWriter::Column columns[] = {
      {"ID", "string", "key"}, {"Name", "string", ""}, {"Type", "int", ""}, {"Default", "int", ""}, {"Size", "int", ""}};
  TableWriter w;
  w.WriteHead("test", static_cast<std::int32_t>(ids.size()), columns);
  for (const char* id : ids) {
    w.WriteString(id);
    w.WriteString(std::string("clip") + id);
    w.WriteInt32(1);
    w.WriteInt32(0);
    w.WriteInt32(80);
  }
  return w.TakeBytes();
}

// The managers keep their tables in static state, so every test clears them before and after
// itself; otherwise a table loaded by one test would be visible in the next.
class TableMgrTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetAll(); }
  void TearDown() override { ResetAll(); }
  static void ResetAll() {
    BasicConfigMgr::Reset();
    LanguageMgr::Reset();
    MusicDataMgr::Reset();
  }
};

TEST_F(TableMgrTest, NothingBeforeTheTableLoads) {
  LogCapture log;
  EXPECT_EQ(MusicDataMgr::data, nullptr);
  EXPECT_EQ(MusicDataMgr::GetDataItemById("1"), nullptr);
  // A lookup without a table is silent. Only a loaded table logs a missing key.
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(TableMgrTest, LookupTrimsSurroundingWhiteSpace) {
  LogCapture log;
  MusicDataMgr::InitData(MusicFile({"5", "6"}));
  for (const char* id : {"5", " 5 ", "\t5\r\n", "5  "}) {
    SCOPED_TRACE(id);
    const MusicDataItem* item = MusicDataMgr::GetDataItemById(id);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Name, "clip5");
  }
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(MusicDataMgr::GetDataItemById("5 6"), nullptr);  // only the ends are trimmed
  EXPECT_TRUE(log.Has(LogLevel::Error, "fail to get data from MusicData , the key = 5 6!!"));
  // White space alone trims down to the empty key, which is why the message below shows nothing
  // between the equals sign and the exclamation marks.
  EXPECT_EQ(MusicDataMgr::GetDataItemById("   "), nullptr);
  EXPECT_TRUE(log.Has(LogLevel::Error, "fail to get data from MusicData , the key = !!"));
}

TEST_F(TableMgrTest, UnreadableFileLeavesTheTableUnloaded) {
  MusicDataMgr::InitData(MusicFile({"1"}));
  LogCapture log;
  // Two bytes are too short for a head. The failed load also drops the table loaded before, so
  // lookups give nothing instead of old rows.
  MusicDataMgr::InitData(Bytes{0x05, 'a'});
  EXPECT_TRUE(log.Has(LogLevel::Error, "Cannot load data from table:\tMusicData"));
  EXPECT_EQ(MusicDataMgr::data, nullptr);
  EXPECT_EQ(MusicDataMgr::GetDataItemById("1"), nullptr);
}

TEST_F(TableMgrTest, ResetForgetsTheTable) {
  MusicDataMgr::InitData(MusicFile({"1"}));
  // Makes sure the row was there, so that the null after the reset means something.
  ASSERT_NE(MusicDataMgr::GetDataItemById("1"), nullptr);
  MusicDataMgr::Reset();
  EXPECT_EQ(MusicDataMgr::GetDataItemById("1"), nullptr);
}

TEST_F(TableMgrTest, InitTableListsTheTablesInLoadOrderAndFeedsEachItsOwnManager) {
  const auto& tab = DataInitTab::dataInitFuncTab;
  ASSERT_EQ(tab.size(), 3u);
  EXPECT_EQ(tab[0].tableName, "BasicConfig");
  EXPECT_EQ(tab[1].tableName, "Language");
  EXPECT_EQ(tab[2].tableName, "MusicData");

  // Loading through the third entry must fill only the music manager; the other two stay empty.
  tab[2].init(MusicFile({"8"}));
  EXPECT_EQ(BasicConfigMgr::data, nullptr);
  EXPECT_EQ(LanguageMgr::data, nullptr);
  ASSERT_NE(MusicDataMgr::GetDataItemById("8"), nullptr);

  LogCapture log;
  // Empty input cannot be read as a table, so the error names the table and shows which manager
  // the entry leads to.
  tab[0].init(Bytes{});
  EXPECT_TRUE(log.Has(LogLevel::Error, "Cannot load data from table:\tBasicConfig"));
  tab[1].init(Bytes{});
  EXPECT_TRUE(log.Has(LogLevel::Error, "Cannot load data from table:\tLanguage"));
}

}  // namespace
}  // namespace cw
