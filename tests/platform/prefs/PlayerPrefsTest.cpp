/*
 * Checks the key/value preference store against real files in temporary folders: typed round
 * trips, defaults, damaged or locked files, migration, unwritable folders and sudden process
 * death. PlayerPrefs is reached through static calls, so its open store is shared state that the
 * fixture closes after each test. Tests close and reopen it to prove that a value came from disk
 * and not from memory. Raw sqlite3 connections play the part of other programs, forked children
 * are processes that get killed or lack write permission, and captured log lines show what was
 * reported. The data folder tests at the end need only environment variables.
 */
#include "platform/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/log/LogCapture.h"
#include "platform/prefs/DataFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Type = PlayerPrefs::Type;

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened reads as an empty
// string.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces any existing content. The temporary stream is closed at the end of the statement, so
// the bytes are in the file before the caller opens it.
void WriteFile(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// Matches the marker anywhere in the name, so a write-ahead log that was moved aside counts as
// well as its main file. The order of the result is whatever the directory iterator gives.
std::vector<fs::path> CorruptFilesIn(const fs::path& dir) {
  std::vector<fs::path> found;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename().string().find(".corrupt-") != std::string::npos) found.push_back(entry.path());
  }
  return found;
}

// Each test gets its own folder; the store lives one folder down, so Open has to make it.
class PlayerPrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and the
    // string then holds the folder's real name.
    std::string pattern = (fs::temp_directory_path() / "charmwalk-prefs-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    file_ = dir_ / "data" / "prefs.db";
  }
  void TearDown() override {
    // The store has to be closed before its files are deleted, and before the next test, because
    // it outlives the fixture object. The error code overload keeps a failed cleanup from
    // throwing.
    PlayerPrefs::Close();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // Drops the connection and whatever is held in memory, so later reads can only be answered from
  // the file.
  void Reopen() {
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(file_));
  }

  LogCapture log_;
  fs::path dir_;
  fs::path file_;
};

TEST_F(PlayerPrefsTest, EachTypeRoundTripsAndSurvivesReopening) {
  // The extremes of the range show any narrowing or sign loss on the way to the file and back.
  const std::vector<int> ints = {0, -1, 1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
  // These values do not survive careless text formatting or rounding: the smallest denormal,
  // negative zero, infinity and a fraction with no exact binary form.
  const std::vector<float> floats = {0.1f, -3.5e-20f, std::numeric_limits<float>::max(),
                                     std::numeric_limits<float>::denorm_min(), -0.0f,
                                     std::numeric_limits<float>::infinity()};
  // The string with a zero byte is built with an explicit length of 8, since construction from the
  // pointer alone would stop after "nul". An empty string must also come back as a stored value,
  // not as absent.
  const std::vector<std::string> strings = {"", "plain", "它的名字", "it's \"quoted\"", "tab\tand\nnewline",
                                            std::string("nul\0byte", 8), std::string(100000, 'x')};
  ASSERT_TRUE(PlayerPrefs::Open(file_));
  EXPECT_TRUE(PlayerPrefs::IsOpen());
  EXPECT_EQ(PlayerPrefs::FilePath(), file_);
  for (std::size_t i = 0; i < ints.size(); ++i) PlayerPrefs::SetInt("i" + std::to_string(i), ints[i]);
  for (std::size_t i = 0; i < floats.size(); ++i) PlayerPrefs::SetFloat("f" + std::to_string(i), floats[i]);
  for (std::size_t i = 0; i < strings.size(); ++i) PlayerPrefs::SetString("s" + std::to_string(i), strings[i]);

  // The same checks run on the open store and then on a fresh connection. The defaults passed
  // below (42 and "default") are not among the stored values, so a lost key cannot pass for a
  // stored one.
  for (bool reopened : {false, true}) {
    SCOPED_TRACE(reopened ? "after reopening" : "while open");
    if (reopened) Reopen();
    for (std::size_t i = 0; i < ints.size(); ++i) {
      EXPECT_EQ(PlayerPrefs::GetInt("i" + std::to_string(i), 42), ints[i]);
      EXPECT_EQ(PlayerPrefs::KeyType("i" + std::to_string(i)), Type::Int);
    }
    for (std::size_t i = 0; i < floats.size(); ++i) {
      const float got = PlayerPrefs::GetFloat("f" + std::to_string(i), 42.0f);
      EXPECT_EQ(got, floats[i]);
      // Negative zero compares equal to zero, so the sign needs its own check.
      EXPECT_EQ(std::signbit(got), std::signbit(floats[i]));
      EXPECT_EQ(PlayerPrefs::KeyType("f" + std::to_string(i)), Type::Float);
    }
    for (std::size_t i = 0; i < strings.size(); ++i) {
      EXPECT_EQ(PlayerPrefs::GetString("s" + std::to_string(i), "default"), strings[i]);
      EXPECT_EQ(PlayerPrefs::KeyType("s" + std::to_string(i)), Type::String);
    }
  }
  EXPECT_TRUE(CorruptFilesIn(file_.parent_path()).empty());
  EXPECT_EQ(log_.Count(LogLevel::Warning) + log_.Count(LogLevel::Error), 0);
}

TEST_F(PlayerPrefsTest, NotANumberReadsBackAsNotANumber) {
  ASSERT_TRUE(PlayerPrefs::Open(file_));
  PlayerPrefs::SetFloat("speed", std::numeric_limits<float>::quiet_NaN());
  Reopen();
  // NaN never equals itself, hence isnan. SQLite turns a NaN bound as a double into NULL, so the
  // store has to give NaN back for such a row and not the default of 1.
  EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("speed", 1.0f)));
  EXPECT_EQ(PlayerPrefs::KeyType("speed"), Type::Float);
}

TEST_F(PlayerPrefsTest, ASetReplacesTypeAndOtherTypesReadTheDefault) {
  ASSERT_TRUE(PlayerPrefs::Open(file_));
  PlayerPrefs::SetInt("level", 5);
  // Types are not converted: an int 5 read as a float gives the caller's default, not 5.0, and
  // further down the string "7" is not parsed as an int.
  EXPECT_EQ(PlayerPrefs::GetFloat("level", 1.5f), 1.5f);
  EXPECT_EQ(PlayerPrefs::GetString("level", "none"), "none");

  PlayerPrefs::SetString("level", "7");
  EXPECT_EQ(PlayerPrefs::KeyType("level"), Type::String);
  EXPECT_EQ(PlayerPrefs::GetInt("level", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetString("level"), "7");

  PlayerPrefs::SetFloat("level", 2.0f);
  EXPECT_EQ(PlayerPrefs::GetInt("level", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetFloat("level"), 2.0f);
  // Three sets of different types leave one entry, because the key alone identifies it.
  EXPECT_EQ(PlayerPrefs::List().size(), 1u);
}

TEST_F(PlayerPrefsTest, AbsentAndDeletedKeysReadTheDefault) {
  ASSERT_TRUE(PlayerPrefs::Open(file_));
  EXPECT_FALSE(PlayerPrefs::HasKey("level"));
  EXPECT_EQ(PlayerPrefs::KeyType("level"), std::nullopt);
  EXPECT_EQ(PlayerPrefs::GetInt("level", 1), 1);
  EXPECT_EQ(PlayerPrefs::GetString("coinCount", "0"), "0");

  PlayerPrefs::SetInt("level", 3);
  PlayerPrefs::SetString("coinCount", "10");
  PlayerPrefs::SetInt("newsound", 1);
  PlayerPrefs::DeleteKey("level");
  // Deleting a key that was never set does nothing.
  PlayerPrefs::DeleteKey("never-set");
  EXPECT_FALSE(PlayerPrefs::HasKey("level"));
  EXPECT_TRUE(PlayerPrefs::HasKey("coinCount"));

  PlayerPrefs::DeleteAll();
  // Reopening shows that the deletion reached the file and did not just empty a copy in memory.
  Reopen();
  EXPECT_TRUE(PlayerPrefs::List().empty());
  EXPECT_FALSE(PlayerPrefs::HasKey("coinCount"));
}

TEST_F(PlayerPrefsTest, ListIsSortedByKeyWithValuesAsText) {
  ASSERT_TRUE(PlayerPrefs::Open(file_));
  PlayerPrefs::SetString("newregistTime", "1700000000");
  PlayerPrefs::SetFloat("volume", 0.1f);
  PlayerPrefs::SetInt("level", -12);
  PlayerPrefs::SetString("名字", "值");
  PlayerPrefs::SetString("Zed", "");

  const std::vector<PlayerPrefs::Entry> entries = PlayerPrefs::List();
  // Stops the test on a wrong count, since the loop below indexes entries by the expected size.
  ASSERT_EQ(entries.size(), 5u);
  // The order is by bytes, not by language: upper case "Z" comes before the lower case letters,
  // and the UTF-8 bytes of the Chinese key come after them. The float 0.1f is listed as "0.1",
  // without the digits of its inexact binary value.
  const std::vector<std::tuple<std::string, Type, std::string>> expected = {
      {"Zed", Type::String, ""},
      {"level", Type::Int, "-12"},
      {"newregistTime", Type::String, "1700000000"},
      {"volume", Type::Float, "0.1"},
      {"名字", Type::String, "值"},
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(entries[i].key, std::get<0>(expected[i]));
    EXPECT_EQ(entries[i].type, std::get<1>(expected[i]));
    EXPECT_EQ(entries[i].value, std::get<2>(expected[i]));
  }
}

TEST_F(PlayerPrefsTest, KeysAndValuesThatLookLikeSqlAreStoredLiterally) {
  // Each text is used as a key and as part of a value. They cover quotes, a statement break, a
  // condition that is true for every row, a parameter marker, wildcards and the empty key.
  const std::vector<std::string> texts = {
      "it's",
      "\"double\"",
      "'; DROP TABLE prefs; --",
      "x' OR '1'='1",
      "?1",
      "%_*",
      "",
  };
  ASSERT_TRUE(PlayerPrefs::Open(file_));
  PlayerPrefs::SetInt("level", 9);
  for (const std::string& text : texts) PlayerPrefs::SetString(text, text + "|value");
  Reopen();
  for (const std::string& text : texts) {
    EXPECT_EQ(PlayerPrefs::GetString(text), text + "|value") << text;
  }
  EXPECT_EQ(PlayerPrefs::GetInt("level"), 9);
  EXPECT_EQ(PlayerPrefs::List().size(), texts.size() + 1);
  // If this key were read as SQL, its condition would match every row; exactly one of the eight
  // entries may go.
  PlayerPrefs::DeleteKey("x' OR '1'='1");
  EXPECT_EQ(PlayerPrefs::List().size(), texts.size());

  // An empty view may carry no pointer at all; it is still the empty key.
  PlayerPrefs::SetInt(std::string_view(), 11);
  EXPECT_EQ(PlayerPrefs::GetInt(""), 11);
  EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

TEST_F(PlayerPrefsTest, AValueSetSurvivesAKillRightAfterTheSetReturns) {
  PlayerPrefs::Close();  // the child opens its own connection; none may cross the fork
  // The pipe orders the two processes: the child writes its byte only after both sets have
  // returned, so the kill cannot come too early.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  // The child must never fall through into the rest of the test or the test runner, so it either
  // leaves by _exit or waits to be killed.
  if (child == 0) {
    close(ready[0]);
    const bool opened = PlayerPrefs::Open(file_);
    PlayerPrefs::SetInt("level", 7);
    PlayerPrefs::SetString("coinCount", "123456789012345678901234567890");
    const char byte = opened ? 'y' : 'n';
    if (write(ready[1], &byte, 1) != 1) _exit(3);
    for (;;) pause();  // killed here, with the store still open
  }
  // With the parent's copy of the write end closed, the read below returns 0 if the child dies
  // early; otherwise it would block forever.
  close(ready[1]);
  char byte = 0;
  const ssize_t got = read(ready[0], &byte, 1);
  close(ready[0]);
  // The child is killed and reaped before any assertion can leave the test, so a failure leaves no
  // stray process behind.
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_EQ(got, 1);
  ASSERT_EQ(byte, 'y');
  // Confirms that the signal ended the child, which means it never got to close the store in an
  // orderly way.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

  ASSERT_TRUE(PlayerPrefs::Open(file_));
  EXPECT_EQ(PlayerPrefs::GetInt("level"), 7);
  EXPECT_EQ(PlayerPrefs::GetString("coinCount"), "123456789012345678901234567890");
  EXPECT_TRUE(CorruptFilesIn(file_.parent_path()).empty());
}

// Runs `body` in a child process that cannot write the test's folder (as "nobody" when the test
// runs as root, who may write anywhere) and returns what it wrote to its pipe.
template <class Body>
std::string InAChildThatCannotWrite(Body body) {
  int out[2];
  if (pipe(out) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    close(out[0]);
    // The group has to be dropped first: once the user id is no longer root, the process may not
    // change its group.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
    const std::string text = body();
    if (write(out[1], text.data(), text.size()) != static_cast<ssize_t>(text.size())) _exit(3);
    _exit(0);
  }
  // The loop below ends only at end of file, which comes when every write end is closed, including
  // this one. If the child exits early the result is an empty string, which then fails the
  // caller's comparison.
  close(out[1]);
  std::string text;
  char buffer[256];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return text;
}

TEST_F(PlayerPrefsTest, AStoreThatCannotBeWrittenIsPlayedFromAndLeftAsItWas) {
  enum Left { kClosed, kKilled, kKilledIndexGone };
  for (const Left left : {kClosed, kKilled, kKilledIndexGone}) {
    SCOPED_TRACE(left == kClosed   ? "closed cleanly"
                 : left == kKilled ? "left with its write-ahead log by a kill"
                                   : "left by a kill, the log's index removed since");
    const bool killed = left != kClosed;
    std::error_code ec;
    // The previous round took away write permission, and without it the folder's contents could
    // not be removed. On the first round the folder does not exist yet, so the error is ignored.
    fs::permissions(file_.parent_path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(file_.parent_path());
    ASSERT_TRUE(PlayerPrefs::Open(file_));
    PlayerPrefs::SetInt("level", 5);
    PlayerPrefs::SetString("coinCount", "1200");
    if (killed) {
      // A copy of the files while the store is open: as a kill leaves them, the log not yet
      // checkpointed into the main file.
      for (const char* suffix : {"", "-wal", "-shm"})
        fs::copy_file(file_.string() + suffix, file_.string() + suffix + ".keep", fs::copy_options::overwrite_existing);
      // Closing the last connection makes SQLite merge the log into the main file and delete it.
      // That is why the copies were taken before this call and are renamed into place after it.
      PlayerPrefs::Close();
      for (const char* suffix : {"", "-wal", "-shm"}) fs::rename(file_.string() + suffix + ".keep", file_.string() + suffix);
      ASSERT_TRUE(fs::exists(file_.string() + "-wal"));
      if (left == kKilledIndexGone) fs::remove(file_.string() + "-shm");
    } else {
      PlayerPrefs::Close();
    }
    const std::string before = ReadFile(file_);
    // mkdtemp makes a folder only its owner can enter. When the test runs as root the child
    // becomes another user, who needs read and enter rights to reach the store at all.
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                              fs::perms::others_exec);
    // Taking the owner's write right stops the child when it runs as the same ordinary user, in
    // the folder and in each file.
    fs::permissions(file_.parent_path(), fs::perms::owner_write, fs::perm_options::remove);
    for (const char* suffix : {"", "-wal", "-shm"})
      if (fs::exists(file_.string() + suffix)) fs::permissions(file_.string() + suffix, fs::perms::owner_write, fs::perm_options::remove);

    const std::string seen = InAChildThatCannotWrite([&] {
      LogCapture log;
      const bool opened = PlayerPrefs::Open(file_);
      const bool readOnly = PlayerPrefs::IsReadOnly();
      PlayerPrefs::SetInt("level", 9);
      PlayerPrefs::DeleteKey("coinCount");
      // The child shares no memory with the parent, and failed expectations in it would not reach
      // the test runner, so it reports everything it saw as one line of text.
      std::string text = "opened=" + std::to_string(opened) + " readOnly=" + std::to_string(readOnly) +
                         " level=" + std::to_string(PlayerPrefs::GetInt("level")) +
                         " coins=" + PlayerPrefs::GetString("coinCount") +
                         " warnings=" + std::to_string(log.Count(LogLevel::Warning)) +
                         " errors=" + std::to_string(log.Count(LogLevel::Error));
      if (!log.HasFragment(LogLevel::Warning, "nothing from this run will be saved")) text += " (not said)";
      PlayerPrefs::Close();
      return text;
    });
    // The set to 9 and the delete have no effect even within the run: level still reads 5 and the
    // coins 1200. The two refused changes and the opening together give a single warning and no
    // error.
    EXPECT_EQ(seen, "opened=1 readOnly=1 level=5 coins=1200 warnings=1 errors=0");
    EXPECT_EQ(ReadFile(file_), before);
    EXPECT_TRUE(CorruptFilesIn(file_.parent_path()).empty());
    // The index file exists only where it was left in place. A reader that cannot write must
    // neither create it nor remove it.
    EXPECT_EQ(fs::exists(file_.string() + "-shm"), left == kKilled);
  }
  // Gives back write permission so that TearDown can delete the folder.
  fs::permissions(file_.parent_path(), fs::perms::owner_all, fs::perm_options::add);
}

// A store with enough rows to span many pages, closed so everything is in the main file.
std::string DamagedDatabase(const fs::path& file) {
  PlayerPrefs::Open(file);
  // 200 values of 500 bytes make about 100,000 bytes, or some 25 pages of 4096 bytes.
  for (int i = 0; i < 200; ++i) PlayerPrefs::SetString("key" + std::to_string(i), std::string(500, 'v'));
  PlayerPrefs::Close();
  std::string bytes = ReadFile(file);
  // The first 4096 bytes, which hold SQLite's file header, stay intact, so the file still looks
  // like a database and the damage shows only in the content behind it. The damaged bytes are
  // returned, not written; the caller puts them in place.
  for (std::size_t i = 4096; i < bytes.size() && i < 4 * 4096; ++i) bytes[i] = static_cast<char>(0x5A ^ i);
  return bytes;
}

TEST_F(PlayerPrefsTest, ADamagedStoreIsMovedAsideAndAFreshOneStarts) {
  struct Case {
    const char* name;
    bool realDatabase;
  };
  for (const Case& c : {Case{"garbage text", false}, Case{"damaged pages", true}}) {
    SCOPED_TRACE(c.name);
    fs::remove_all(file_.parent_path());
    fs::create_directories(file_.parent_path());
    const std::string bytes = c.realDatabase ? DamagedDatabase(file_)
                                             : "this is not a database, just some text\n" + std::string(8000, '#');
    WriteFile(file_, bytes);
    // A log left beside a file that is no database belongs to it, not to the fresh store.
    const std::string staleLog = "stale write-ahead log";
    if (!c.realDatabase) WriteFile(file_.string() + "-wal", staleLog);
    // Building the damaged database opens a store too, so its log lines are dropped before the
    // counts below.
    log_.Clear();

    ASSERT_TRUE(PlayerPrefs::Open(file_));
    EXPECT_TRUE(PlayerPrefs::IsOpen());
    EXPECT_TRUE(PlayerPrefs::List().empty());
    EXPECT_TRUE(log_.HasFragment(LogLevel::Warning, "prefs: store " + file_.string() + " is damaged ("));
    EXPECT_TRUE(log_.HasFragment(LogLevel::Warning, file_.string() + ".corrupt-"));
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
    // Each report has to stay on one line, even when the reason comes from text that has line
    // breaks.
    for (const LogCapture::Line& line : log_.Lines()) EXPECT_EQ(line.text.find('\n'), std::string::npos) << line.text;
    const std::vector<fs::path> aside = CorruptFilesIn(file_.parent_path());
    // The text case moves two files, the main one and the log planted beside it; the damaged
    // database was closed cleanly and has no log.
    ASSERT_EQ(aside.size(), c.realDatabase ? 1u : 2u);
    // The directory order is not fixed, so the main file is picked by its name.
    const fs::path movedFile = aside[0].string().ends_with("-wal") ? aside[1] : aside[0];
    EXPECT_EQ(ReadFile(movedFile), bytes);
    if (!c.realDatabase) {
      // The log keeps the new name of its main file plus "-wal", so the two still belong together.
      EXPECT_EQ(ReadFile(movedFile.string() + "-wal"), staleLog);
    }

    PlayerPrefs::SetInt("level", 2);
    log_.Clear();
    // The second opening must find a healthy store and log no warning, which shows that the fresh
    // file is sound on disk.
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 2);
    EXPECT_EQ(log_.Count(LogLevel::Warning), 0);
    PlayerPrefs::Close();
  }
}

TEST_F(PlayerPrefsTest, ADatabaseWithAnotherPrefsTableIsMovedAside) {
  fs::create_directories(file_.parent_path());
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
  // A valid SQLite file whose table has the expected name but none of the columns a preference row
  // needs, so no rows can be carried over.
  const char* foreign = "CREATE TABLE prefs (name TEXT); INSERT INTO prefs VALUES ('x')";
  ASSERT_EQ(sqlite3_exec(db, foreign, nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);

  ASSERT_TRUE(PlayerPrefs::Open(file_));
  EXPECT_TRUE(log_.HasFragment(LogLevel::Warning, "not a preference store"));
  EXPECT_EQ(CorruptFilesIn(file_.parent_path()).size(), 1u);
  PlayerPrefs::SetInt("level", 4);
  EXPECT_EQ(PlayerPrefs::GetInt("level"), 4);
}

// A store held by another program does not stall the game: what it saves waits in memory, reads
// back as saved, and is written, in order, as soon as the store takes writes again.
TEST_F(PlayerPrefsTest, WritesToALockedStoreWaitInMemoryAndAreWrittenLater) {
  ASSERT_TRUE(PlayerPrefs::Open(file_));
  PlayerPrefs::SetInt("level", 3);
  PlayerPrefs::SetString("coinCount", "10");
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
  // Takes the write lock at once without changing anything, so the store can still read but its
  // writes are refused until the rollback.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  PlayerPrefs::SetInt("level", 4);
  PlayerPrefs::DeleteKey("coinCount");
  PlayerPrefs::SetFloat("volume", 0.5f);
  EXPECT_EQ(PlayerPrefs::GetInt("level"), 4);
  EXPECT_FALSE(PlayerPrefs::HasKey("coinCount"));
  // The delete waits in line like the two sets, so three changes are pending.
  EXPECT_EQ(PlayerPrefs::UnsavedCount(), 3u);
  // The listing combines file and memory: level with its new value and volume are there, coinCount
  // is already gone.
  EXPECT_EQ(PlayerPrefs::List().size(), 2u);
  // Three blocked writes give one warning, not one each.
  EXPECT_EQ(log_.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(log_.HasFragment(LogLevel::Warning, "it is locked by another program; what the game saves is kept in memory"));
  EXPECT_FALSE(log_.HasFragment(LogLevel::Warning, "read-only"));

  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  // The game asks again a second after the last try; a save asks at once.
  EXPECT_TRUE(PlayerPrefs::Save());
  EXPECT_EQ(PlayerPrefs::UnsavedCount(), 0u);
  // Once the waiting changes are written, new ones go straight to the file again.
  PlayerPrefs::SetInt("newsound", 1);
  EXPECT_EQ(PlayerPrefs::UnsavedCount(), 0u);
  Reopen();
  EXPECT_EQ(PlayerPrefs::GetInt("level"), 4);
  EXPECT_FALSE(PlayerPrefs::HasKey("coinCount"));
  EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.5f);
  EXPECT_EQ(PlayerPrefs::GetInt("newsound"), 1);
}

TEST_F(PlayerPrefsTest, AStoreWhoseRowsReadWholeIsMigratedNotMovedAside) {
  // Three layouts that differ from the store's own but hold readable rows. The first repeats a
  // key, so the order of rows decides. The second is a view, which SQLite does not let anyone
  // write to. In the third the TEXT column turns the number 8 into the text '8', and the type
  // column has to bring it back as an int.
  const struct {
    const char* name;
    const char* sql;
  } cases[] = {
      {"no primary key", "CREATE TABLE prefs (key TEXT, type TEXT, value); INSERT INTO prefs VALUES ('level', 'int', 7),"
                         " ('coinCount', 'string', '1065'), ('level', 'int', 8)"},
      {"a view", "CREATE TABLE t (key TEXT, type TEXT, value); INSERT INTO t VALUES ('level', 'int', 8),"
                 " ('coinCount', 'string', '1065'); CREATE VIEW prefs AS SELECT * FROM t"},
      {"a typed value column", "CREATE TABLE prefs (key TEXT PRIMARY KEY, type TEXT, value TEXT); INSERT INTO prefs"
                               " VALUES ('level', 'int', 8), ('coinCount', 'string', '1065')"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(file_.parent_path());
    fs::create_directories(file_.parent_path());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
    ASSERT_TRUE(PlayerPrefs::Open(file_));
    EXPECT_TRUE(CorruptFilesIn(file_.parent_path()).empty());
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 8);  // the later row of a key, as its later write
    EXPECT_EQ(PlayerPrefs::GetString("coinCount"), "1065");
    // Reading the old rows is not enough: the migrated store has to accept a write to an existing
    // key and keep it after reopening.
    PlayerPrefs::SetInt("level", 9);
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 9);
    PlayerPrefs::Close();
  }
}

TEST_F(PlayerPrefsTest, WithoutAStoreCallsWorkInMemoryAndKeepNothing) {
  struct Case {
    const char* name;
    void (*prepare)(const fs::path& file);
  };
  // The two failing cases put the wrong kind of thing in the way: a folder where the database file
  // should be, or a plain file where its folder should be. A null prepare means Open is not called
  // at all.
  const Case cases[] = {
      {"never opened", nullptr},
      {"file is a folder", [](const fs::path& file) { fs::create_directories(file); }},
      {"folder is a file",
       [](const fs::path& file) { WriteFile(file.parent_path(), "a file where the folder should be"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(file_.parent_path());
    log_.Clear();
    if (c.prepare) {
      c.prepare(file_);
      EXPECT_FALSE(PlayerPrefs::Open(file_));
      EXPECT_TRUE(log_.HasFragment(LogLevel::Error, "prefs: cannot open store " + file_.string()));
    }
    EXPECT_FALSE(PlayerPrefs::IsOpen());
    EXPECT_EQ(PlayerPrefs::FilePath(), fs::path());
    PlayerPrefs::SetInt("level", 3);
    PlayerPrefs::SetString("coinCount", "12");
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 3);
    EXPECT_EQ(PlayerPrefs::GetString("coinCount"), "12");
    // Closing also empties the in-memory values, so nothing leaks from one case into the next.
    PlayerPrefs::Close();
    EXPECT_FALSE(PlayerPrefs::HasKey("level"));
  }
}

TEST_F(PlayerPrefsTest, OpeningDropsWhatWasSetInMemoryWithAWarning) {
  // Starts from an empty in-memory store, so the count of 1 in the warning is exact.
  PlayerPrefs::Close();
  PlayerPrefs::SetInt("level", 3);
  ASSERT_TRUE(PlayerPrefs::Open(file_));
  EXPECT_TRUE(log_.Has(LogLevel::Warning, "prefs: 1 value(s) set before the store was opened are dropped"));
  // The dropped value must not slip into the file's store; a value set before opening is lost, not
  // merged.
  EXPECT_FALSE(PlayerPrefs::HasKey("level"));

  PlayerPrefs::SetInt("level", 5);
  PlayerPrefs::Close();
  EXPECT_FALSE(PlayerPrefs::HasKey("level"));  // the in-memory store starts empty
}

TEST_F(PlayerPrefsTest, AFailingCallLogsOperationAndKeyButNeverTheValue) {
  ASSERT_TRUE(PlayerPrefs::Open(file_));
  PlayerPrefs::SetInt("level", 1);
  // Another hand pulls the table away under the open store.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
  // The open store's connection still works, but each of its statements on the table now fails.
  // The read then gives the caller's default of -1.
  ASSERT_EQ(sqlite3_exec(db, "DROP TABLE prefs", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);

  PlayerPrefs::SetString("token", "secret-value-123");
  EXPECT_EQ(PlayerPrefs::GetInt("level", -1), -1);
  EXPECT_TRUE(log_.HasFragment(LogLevel::Error, "prefs: SetString \"token\" failed: "));
  EXPECT_TRUE(log_.HasFragment(LogLevel::Error, "prefs: GetInt \"level\" failed: "));
  EXPECT_TRUE(log_.HasFragment(LogLevel::Error, "no such table"));
  // The key may appear in the log, but the value may hold something private, so no line may
  // contain any of it.
  for (const LogCapture::Line& line : log_.Lines()) EXPECT_EQ(line.text.find("secret-value"), std::string::npos);
}

// Sets or clears an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied, because the pointer from getenv may stop being valid once the
    // variable is changed.
    if (const char* old = getenv(name)) old_ = old;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  // A variable that was unset before is unset again, and one that was set to an empty string gets
  // that back; the optional keeps the two apart.
  ~ScopedEnv() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name has to outlive this object; string literals do.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DataFolderTest, FollowsTheXdgRules) {
  struct Case {
    const char* xdg;
    const char* home;
    fs::path expected;
  };
  // A null means the variable is unset. An empty or relative XDG_DATA_HOME counts as absent and
  // the home folder is used; without a usable home the result is a folder under the current
  // directory.
  const Case cases[] = {
      {"/data/xdg", "/home/ann", "/data/xdg/charmwalk"},
      {nullptr, "/home/ann", "/home/ann/.local/share/charmwalk"},
      {"", "/home/ann", "/home/ann/.local/share/charmwalk"},
      {"relative/path", "/home/ann", "/home/ann/.local/share/charmwalk"},
      {nullptr, nullptr, "./charmwalk-data"},
      {nullptr, "", "./charmwalk-data"},
  };
  for (const Case& c : cases) {
    // Both variables are set for one round only and restored at its end, so the cases do not
    // affect each other or later tests.
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(DefaultDataFolder(), c.expected) << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
  }
  EXPECT_EQ(PrefsFileIn("/data/charmwalk"), fs::path("/data/charmwalk/prefs.db"));
}

}  // namespace
}  // namespace engine
