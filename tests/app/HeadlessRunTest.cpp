// The real executable, run as a tester would: the headless start-up, what it leaves in the
// preference store, and the command line's own answers.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/prefs/DataFolder.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/time/Clock.h"
#include "support/RunProgram.h"
#include "support/TestEngine.h"

namespace {

using ProcessResult = cw::test::ProgramOutput;

// The text that comes back is what every check below searches; the error lines looked for in it
// show that it holds the program's log as well as its answers.
ProcessResult Charmwalk(const std::string& args) { return cw::test::RunProgram("charmwalk", args); }

// Builds the day record in the form the game stores it: year, month and day without leading zeros,
// then the count, so 5 March 2025 with count 0 gives "2025-3-5-0". Padding the month or day would
// break the comparison.
std::string TodayRecord(int count) {
  const engine::LocalDate d = engine::Clock::Today();
  return std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day) + "-" + std::to_string(count);
}

// Reads one preference straight from the data folder, in the test's own process, once the game run
// has ended. The store is process-wide, so it is closed again before returning and the next call
// opens the file afresh. "<absent>" tells a missing key from one that holds an empty string.
std::string Stored(const std::filesystem::path& dataDir, const std::string& key) {
  engine::PlayerPrefs::Open(engine::PrefsFileIn(dataDir));
  std::string value = engine::PlayerPrefs::GetString(key, "<absent>");
  engine::PlayerPrefs::Close();
  return value;
}

TEST(HeadlessRun, StartUpRunsToTheSavedLevelAndRecordsTheFirstDay) {
  cw::test::TempDir temp;
  const std::string dataDir = (temp.path() / "data").string();
  const ProcessResult first = Charmwalk("--headless --frames 300 --data-dir " + dataDir);
  ASSERT_EQ(first.code, 0) << first.text;
  EXPECT_NE(first.text.find("headless: 300 frames; active scene \"Level1\""), std::string::npos) << first.text;
  // A clean start logs no error at all, so any error line fails the test even when the exit code
  // is 0.
  EXPECT_EQ(first.text.find("[error]"), std::string::npos) << first.text;

  const ProcessResult level = Charmwalk("prefs get level --data-dir " + dataDir);
  EXPECT_EQ(level.code, 0);
  // The line break is part of the comparison, so a level of 10 or 12 does not pass as 1; whatever
  // is printed after the first line is ignored.
  EXPECT_EQ(level.text.substr(0, 2), "1\n") << level.text;

  // Both values are read before the second start, which could otherwise overwrite what it is
  // compared with.
  const std::string registered = Stored(temp.path() / "data", "newregistTime");
  const std::string firstDay = Stored(temp.path() / "data", "newactivedays");
  EXPECT_TRUE(firstDay == TodayRecord(0)) << firstDay;  // a run across midnight is not worth a flake guard

  // A second start on the same day keeps the count and the first start's time.
  ASSERT_EQ(Charmwalk("--headless --frames 300 --data-dir " + dataDir).code, 0);
  EXPECT_EQ(Stored(temp.path() / "data", "newactivedays"), firstDay);
  EXPECT_EQ(Stored(temp.path() / "data", "newregistTime"), registered);
}

TEST(HeadlessRun, AMissingTableFileIsLoggedAndStartUpGoesOn) {
  cw::test::TempDir temp;
  const std::filesystem::path package = temp.path() / "package";
  // The table is removed from a private copy, because the package folder itself serves other tests
  // too.
  std::filesystem::copy(CHARMWALK_PACKAGE_DIR, package, std::filesystem::copy_options::recursive);
  std::filesystem::remove(package / "StreamingAssets/Config/Language.bytes");
  const ProcessResult run = Charmwalk("--headless --frames 50 --package " + package.string() + " --data-dir " +
                            (temp.path() / "data").string());
  EXPECT_EQ(run.code, 0) << run.text;
  EXPECT_NE(run.text.find("[error] Error while downloading: Cannot open file: "), std::string::npos) << run.text;
  // The file's name is looked for apart from the message, since the path between them depends on
  // the temporary folder.
  EXPECT_NE(run.text.find("Language.bytes"), std::string::npos);
  EXPECT_NE(run.text.find("active scene \"Level1\""), std::string::npos) << run.text;
}

TEST(HeadlessRun, CommandLineAnswers) {
  struct Case {
    const char* args;
    int code;
    const char* says;
  } cases[] = {
      {"--help", 0, "usage: charmwalk"},
      {"--version", 0, "charmwalk 0."},
      {"--frames", 2, "--frames needs a value"},
      {"--frames ten --headless", 2, "needs a whole number"},
      {"--bogus", 2, "unknown option \"--bogus\""},
      {"--headless --script /nonexistent/script.txt", 2, "cannot be read"},
  };
  // Each expected text is only a part of the output, so "charmwalk 0." holds for any 0.x version.
  for (const Case& c : cases) {
    const ProcessResult run = Charmwalk(c.args);
    EXPECT_EQ(run.code, c.code) << c.args << "\n" << run.text;
    EXPECT_NE(run.text.find(c.says), std::string::npos) << c.args << "\n" << run.text;
  }
}

TEST(HeadlessRun, AScriptLineThatCannotBeReadNamesItsLine) {
  cw::test::TempDir temp;
  const std::filesystem::path script = temp.path() / "input.txt";
  // The faulty entry is the third line of the file, with the remark counted as the first; its
  // leading 4 is not the number reported.
  FILE* f = std::fopen(script.c_str(), "w");
  std::fputs("# tap, then a typo\n3 down 10 10\n4 jump 1 2\n", f);
  // Closing writes the buffered text out, so the game finds the whole script.
  std::fclose(f);
  const ProcessResult run = Charmwalk("--headless --frames 5 --script " + script.string() + " --data-dir " + (temp.path() / "d").string());
  EXPECT_EQ(run.code, 2);
  EXPECT_NE(run.text.find(script.string() + ":3: unknown event \"jump\""), std::string::npos) << run.text;
}

// --timings: a line per phase of the start, each a figure in milliseconds; the Java runtime
// starts on its own thread and the first call waits for what is left of it.
TEST(HeadlessRun, TimingsNameEachPhaseOfTheStart) {
  cw::test::TempDir temp;
  const ProcessResult run = Charmwalk("--headless --frames 5 --timings --data-dir " + (temp.path() / "d").string());
  ASSERT_EQ(run.code, 0) << run.text;
  for (const char* phase : {"process start to main", "engine and package", "Java runtime, on its own thread",
                            "Java runtime, waited for", "services (ads, analytics)", "first scene", "first frame",
                            "process start to the end"}) {
    // The space at the end puts the search's end right before the figure.
    const std::string head = std::string("timings: ") + phase + " ";
    const size_t at = run.text.find(head);
    // This has to stop the test, as the position found is used as an offset into the text just
    // below.
    ASSERT_NE(at, std::string::npos) << phase << "\n" << run.text;
    // Starting from -1 makes the range check fail too when no number could be read.
    double ms = -1;
    EXPECT_EQ(std::sscanf(run.text.c_str() + at + head.size(), "%lf ms", &ms), 1) << phase;
    EXPECT_GE(ms, 0) << phase;
  }
  // Without the option the same run prints no timing line.
  EXPECT_EQ(Charmwalk("--headless --frames 5 --data-dir " + (temp.path() / "d").string()).text.find("timings:"),
            std::string::npos);
}

}  // namespace
