/*
 * Runs the prefs command inside the test process and checks its exit code, its output and its
 * error text against a real SQLite store. Tests fill the store through PlayerPrefs or raw SQL,
 * call the command through the fixture, then list or reopen the store to see what was kept.
 * PlayerPrefs is one store shared by the whole process, so whoever opens it has to close it before
 * the next command opens it again. The codes expected are 0 for success, 1 for a key or store that
 * fails, and 2 for arguments that are refused.
 */
#include "app/PrefsCommand.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/log/LogCapture.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/PlayerPrefs.h"

namespace cw {
namespace {

namespace fs = std::filesystem;
using engine::PlayerPrefs;

struct Result {
  int code;
  std::string out;
  std::string err;
};

// Gives each test a folder of its own, so no test sees another's keys or the player's real store.
class PrefsCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the name it chose over the six X's, so it needs this string's own buffer and
    // not a constant.
    std::string pattern = (fs::temp_directory_path() / "charmwalk-prefscmd-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    // Only named here, not created: one test checks that it is still absent afterwards, and
    // another puts a file in its place.
    data_ = root_ / "data";
  }
  void TearDown() override {
    // A test that ends early at an ASSERT can leave the store open; closing it here comes before
    // its files are deleted.
    PlayerPrefs::Close();
    std::error_code ec;
    // The error_code form reports a failed removal without throwing out of TearDown.
    fs::remove_all(root_, ec);
  }

  Result Run(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    // Output and errors go to separate streams, so a test can require that a failing command
    // prints nothing on the first.
    const int code = RunPrefsCommand(args, data_, out, err);
    return {code, out.str(), err.str()};
  }
  // Writes straight to the store, as the game would have.
  template <class Fill>
  void Seed(Fill fill) {
    // The ASSERT leaves only Seed, not the test that called it, but the failure is still recorded.
    ASSERT_TRUE(PlayerPrefs::Open(engine::PrefsFileIn(data_)));
    fill();
    // The command opens the store by itself, so it must not still be open from here.
    PlayerPrefs::Close();
  }

  engine::LogCapture log_;
  fs::path root_;
  fs::path data_;
};

TEST_F(PrefsCommandTest, ListPrintsEveryKeySortedAndNothingWhenEmpty) {
  const Result empty = Run({"list"});
  EXPECT_EQ(empty.code, 0);
  EXPECT_EQ(empty.out, "");

  // The value of "it's" would end the statement and drop the table if it were pasted into SQL.
  // Coming back unchanged, it shows that keys and values are handled as plain data.
  Seed([] {
    PlayerPrefs::SetString("coinCount", "120");
    PlayerPrefs::SetInt("level", 3);
    PlayerPrefs::SetFloat("volume", 0.25f);
    PlayerPrefs::SetString("it's", "'; DROP TABLE prefs; --");
  });
  const Result listed = Run({"list"});
  EXPECT_EQ(listed.code, 0);
  EXPECT_EQ(listed.out,
            "coinCount\tstring\t120\n"
            "it's\tstring\t'; DROP TABLE prefs; --\n"
            "level\tint\t3\n"
            "volume\tfloat\t0.25\n");
  EXPECT_EQ(listed.err, "");
  // The command must close the store it opened.
  EXPECT_FALSE(PlayerPrefs::IsOpen());
}

TEST_F(PrefsCommandTest, GetPrintsTheValueAlone) {
  Seed([] {
    PlayerPrefs::SetInt("level", -4);
    PlayerPrefs::SetFloat("speed", 0.1f);
    PlayerPrefs::SetString("name", "心动 \"Heartthrob\"");
    PlayerPrefs::SetString("empty", "");
  });
  // 0.1f has to print as 0.1, not with the further digits of its nearest binary value. An empty
  // string prints just the line end and still counts as found.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"level", "-4\n"}, {"speed", "0.1\n"}, {"name", "心动 \"Heartthrob\"\n"}, {"empty", "\n"}};
  for (const auto& [key, printed] : cases) {
    const Result got = Run({"get", key});
    EXPECT_EQ(got.code, 0) << key;
    EXPECT_EQ(got.out, printed) << key;
  }

  // Unlike a key with an empty value, a key that is not stored gives code 1, no output and an
  // error that names it.
  const Result missing = Run({"get", "nope"});
  EXPECT_EQ(missing.code, 1);
  EXPECT_EQ(missing.out, "");
  EXPECT_NE(missing.err.find("nope"), std::string::npos);
}

TEST_F(PrefsCommandTest, GetShowsWhatTheGameReadsOfARowWhoseValueIsNotOfItsType) {
  Seed([] { PlayerPrefs::SetInt("level", 3); });
  {
    // Hand edits in the sqlite3 shell: each row's value is not of the type the row names.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(engine::PrefsFileIn(data_).c_str(), &db), SQLITE_OK);
    // SQLite lets a row hold a value of another type than its type column says, so these edits
    // succeed and only the reader can notice.
    ASSERT_EQ(sqlite3_exec(db,
                           "UPDATE prefs SET value = 'abc' WHERE key = 'level';"
                           "INSERT INTO prefs VALUES ('coinCount', 'string', 5);"
                           "INSERT INTO prefs VALUES ('speed', 'float', 'fast');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  // For level and coinCount the command knows the game's defaults and prints them with code 0. It
  // knows none for speed, so there is nothing to print and the code is 1.
  const struct {
    const char* key;
    int code;
    const char* out;
    const char* err;
  } cases[] = {
      {"level", 0, "1\n", "prefs: \"level\" holds a value that is not an int; the game reads its default\n"},
      {"coinCount", 0, "0\n", "prefs: \"coinCount\" holds a value that is not a string; the game reads its default\n"},
      {"speed", 1, "", "prefs: \"speed\" holds a value that is not a float; the game reads the default it asks for\n"},
  };
  for (const auto& c : cases) {
    const Result got = Run({"get", c.key});
    EXPECT_EQ(got.code, c.code) << c.key;
    EXPECT_EQ(got.out, c.out) << c.key;
    EXPECT_EQ(got.err, c.err) << c.key;
  }
  // The game's own reads of the same rows.
  ASSERT_TRUE(PlayerPrefs::Open(engine::PrefsFileIn(data_)));
  // The defaults passed here, 1 and "0", are those the command printed above, so command and game
  // agree on what such a row means.
  EXPECT_EQ(PlayerPrefs::GetInt("level", 1), 1);
  EXPECT_EQ(PlayerPrefs::GetString("coinCount", "0"), "0");
  EXPECT_EQ(PlayerPrefs::GetFloat("speed", 2.5f), 2.5f);
}

TEST_F(PrefsCommandTest, SetInfersTheTypeOfANewKey) {
  struct Case {
    std::string value;
    std::string type;
    std::string listed;
  };
  // A number that fits a 32-bit int becomes an int and other numbers become floats: 2147483648 is
  // one past the largest int, and as a power of two a float holds it exactly. A leading space,
  // trailing letters or the word nan make the value a string.
  const std::vector<Case> cases = {
      {"42", "int", "42"},
      {"-2147483648", "int", "-2147483648"},
      {"2147483648", "float", "2147483648"},
      {"3.5", "float", "3.5"},
      {"1e3", "float", "1000"},
      {"12abc", "string", "12abc"},
      {" 5", "string", " 5"},
      {"nan", "string", "nan"},
      {"", "string", ""},
      {"猫", "string", "猫"},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Result set = Run({"set", "k" + std::to_string(i), cases[i].value});
    EXPECT_EQ(set.code, 0) << cases[i].value << ": " << set.err;
  }
  std::string expected;
  // Ten cases give the keys k0 to k9, whose sorted order is the order of the table. An eleventh,
  // k10, would sort between k1 and k2 and break the comparison.
  for (std::size_t i = 0; i < cases.size(); ++i) {
    expected += "k" + std::to_string(i) + "\t" + cases[i].type + "\t" + cases[i].listed + "\n";
  }
  EXPECT_EQ(Run({"list"}).out, expected);
}

TEST_F(PrefsCommandTest, SetKeepsTheTypeOfAnExistingKey) {
  Seed([] {
    PlayerPrefs::SetString("coinCount", "5");
    PlayerPrefs::SetInt("level", 3);
    PlayerPrefs::SetFloat("volume", 0.5f);
  });
  // 100 and 1 would both be taken as ints for a new key; here they must stay a string and a float.
  EXPECT_EQ(Run({"set", "coinCount", "100"}).code, 0);
  EXPECT_EQ(Run({"set", "level", "4"}).code, 0);
  EXPECT_EQ(Run({"set", "volume", "1"}).code, 0);
  EXPECT_EQ(Run({"list"}).out,
            "coinCount\tstring\t100\n"
            "level\tint\t4\n"
            "volume\tfloat\t1\n");
}

TEST_F(PrefsCommandTest, AForcedTypeWins) {
  // The option has to win over the stored type, as for note, and over the type a new key would be
  // given, as for answer and ratio.
  Seed([] { PlayerPrefs::SetString("note", "5"); });
  EXPECT_EQ(Run({"set", "note", "7", "--int"}).code, 0);
  EXPECT_EQ(Run({"set", "answer", "42", "--string"}).code, 0);
  EXPECT_EQ(Run({"set", "ratio", "2", "--float"}).code, 0);
  EXPECT_EQ(Run({"list"}).out,
            "answer\tstring\t42\n"
            "note\tint\t7\n"
            "ratio\tfloat\t2\n");
}

// A key the game reads takes only the type its reader reads: another would read as absent, and
// the game would write its default over it.
TEST_F(PrefsCommandTest, AKeyTheGameReadsTakesOnlyItsReadersType) {
  Seed([] {
    PlayerPrefs::SetInt("level", 8);
    PlayerPrefs::SetString("coinCount", "1065");
  });
  struct Case {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"set", "level", "8", "--float"},
       "prefs: the game reads \"level\" as an int; as a float it would read as absent and be written over; nothing written\n"},
      {{"set", "coinCount", "7", "--int"},
       "prefs: the game reads \"coinCount\" as a string; as an int it would read as absent and be written over; nothing written\n"},
      {{"set", "level", "abc"}, "prefs: \"abc\" is not a 32-bit int, and the game reads \"level\" as an int; nothing written\n"},
  };
  for (const Case& c : cases) {
    // The third case names no type: abc is refused because the key's reader wants an int, where a
    // key unknown to the game would simply become a string.
    const Result r = Run(c.args);
    EXPECT_EQ(r.code, 2) << c.args[1];
    EXPECT_EQ(r.err, c.err);
  }
  // After three refusals both rows are as they were seeded, in type as well as value.
  EXPECT_EQ(Run({"list"}).out, "coinCount\tstring\t1065\nlevel\tint\t8\n");
  // Without a type the reader's is taken, even for a key not stored yet.
  EXPECT_EQ(Run({"set", "newregistTime", "1700000000"}).code, 0);
  // 1700000000 fits an int and would be stored as one under an unknown key.
  EXPECT_THAT(Run({"list"}).out, ::testing::HasSubstr("newregistTime\tstring\t1700000000\n"));
}

TEST_F(PrefsCommandTest, AValueNotOfTheKeysTypeIsRefusedAndNothingWritten) {
  Seed([] {
    PlayerPrefs::SetInt("level", 3);
    PlayerPrefs::SetFloat("volume", 0.5f);
  });
  // Covers values refused by the stored type and by a forced one. 2147483648 is one too large for
  // an int, 1,5 has a comma where a float needs a point, and an empty text is no float.
  const std::vector<std::vector<std::string>> cases = {
      {"set", "level", "abc"},
      {"set", "level", "2147483648"},
      {"set", "level", "4.5"},
      {"set", "volume", "1,5"},
      {"set", "fresh", "3.5", "--int"},
      {"set", "fresh", "x", "--float"},
      {"set", "volume", "", "--float"},
  };
  for (const std::vector<std::string>& args : cases) {
    const Result refused = Run(args);
    EXPECT_EQ(refused.code, 2) << args[1] << " " << args[2];
    EXPECT_NE(refused.err.find("nothing written"), std::string::npos) << refused.err;
  }
  // Also shows that fresh was not created by either of its refused commands.
  EXPECT_EQ(Run({"list"}).out, "level\tint\t3\nvolume\tfloat\t0.5\n");
}

TEST_F(PrefsCommandTest, ResetDeletesEveryKey) {
  Seed([] {
    PlayerPrefs::SetInt("level", 3);
    PlayerPrefs::SetString("coinCount", "9");
  });
  const Result reset = Run({"reset"});
  EXPECT_EQ(reset.code, 0);
  EXPECT_EQ(reset.out, "prefs: store reset\n");
  EXPECT_EQ(Run({"list"}).out, "");
}

TEST_F(PrefsCommandTest, WrongWordsPrintUsageAndTouchNoStore) {
  // Too few words, too many, an unknown option and two types at once are all refused the same way.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"bogus"},
      {"list", "extra"},
      {"get"},
      {"get", "a", "b"},
      {"set", "k"},
      {"set", "k", "v", "--bogus"},
      {"set", "k", "v", "--int", "--float"},
      {"reset", "now"},
  };
  for (const std::vector<std::string>& args : cases) {
    const Result wrong = Run(args);
    EXPECT_EQ(wrong.code, 2) << (args.empty() ? "(none)" : args[0]);
    EXPECT_NE(wrong.err.find("usage:"), std::string::npos);
    EXPECT_EQ(wrong.out, "");
  }
  // The words are checked before the store is opened, since opening it would have made the data
  // folder.
  EXPECT_FALSE(fs::exists(data_));
}

TEST_F(PrefsCommandTest, WhatItSetsIsInTheStoreAfterwards) {
  EXPECT_EQ(Run({"set", "level", "6"}).code, 0);
  // With the store closed, the read below has to come from the file and not from anything kept in
  // memory.
  EXPECT_FALSE(PlayerPrefs::IsOpen());
  ASSERT_TRUE(PlayerPrefs::Open(engine::PrefsFileIn(data_)));
  EXPECT_EQ(PlayerPrefs::GetInt("level"), 6);
}

TEST_F(PrefsCommandTest, AStoreThatCannotBeOpenedFailsTheCommand) {
  // The stream is a temporary, closed at the end of this statement, so the file is in place before
  // the first command tries to use the path as a folder.
  std::ofstream(data_) << "a file where the data folder should be";
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"list"}, {"set", "level", "2"}, {"reset"}}) {
    const Result failed = Run(args);
    EXPECT_EQ(failed.code, 1) << args[0];
    EXPECT_NE(failed.err.find("cannot open the store"), std::string::npos);
    EXPECT_EQ(failed.out, "");
  }
}

TEST_F(PrefsCommandTest, AWriteTheStoreRefusesFailsTheCommand) {
  Seed([] { PlayerPrefs::SetInt("level", 3); });
  {
    // Triggers make every change fail, as a full or damaged disk would.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(engine::PrefsFileIn(data_).c_str(), &db), SQLITE_OK);
    // One trigger for each way a row can change, so set fails for a stored key and a new one
    // alike, and reset fails as well. Reading fires none of them, which lets the listing at the
    // end work.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TRIGGER no_insert BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'refused'); END;"
                           "CREATE TRIGGER no_update BEFORE UPDATE ON prefs BEGIN SELECT RAISE(ABORT, 'refused'); END;"
                           "CREATE TRIGGER no_delete BEFORE DELETE ON prefs BEGIN SELECT RAISE(ABORT, 'refused'); END;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  for (const std::vector<std::string>& args : {std::vector<std::string>{"set", "level", "4"},
                                               {"set", "fresh", "1"}, {"reset"}}) {
    const Result failed = Run(args);
    EXPECT_EQ(failed.code, 1) << args[0] << " " << (args.size() > 1 ? args[1] : "");
    EXPECT_EQ(failed.out, "");
    EXPECT_FALSE(failed.err.empty());
  }
  // The failed reset must not have removed the row, nor the failed set changed its value.
  EXPECT_EQ(Run({"list"}).out, "level\tint\t3\n");
}

}  // namespace
}  // namespace cw
