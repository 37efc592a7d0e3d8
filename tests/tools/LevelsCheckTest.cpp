// charmwalk-levels check as a designer runs it, on small fixture levels played by the real game:
// a sound level passes with its best path printed; a level that plays itself, one the planner
// reckons otherwise than the game plays, and one that cannot be won each fail with the reason;
// the report is the same whatever the number of workers; a track is built and checked; arguments
// it cannot use are refused.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/RunProgram.h"
#include "support/TestEngine.h"

namespace {

using cw::test::ProgramOutput;

ProgramOutput Levels(const std::string& args) { return cw::test::RunProgram("charmwalk-levels", args); }

std::string Fixture(const std::string& name) { return std::string(CHARMWALK_SOURCE_DIR) + "/tests/fixtures/" + name; }

// The report without its last line, the wall time.
std::string WithoutWallTime(const std::string& text) {
  const size_t at = text.rfind("checked in ");
  return at == std::string::npos ? text : text.substr(0, at);
}

// Whether the lines appear in text in this order.
bool InOrder(const std::string& text, const std::vector<std::string>& lines, std::string& missing) {
  size_t at = 0;
  for (const std::string& line : lines) {
    at = text.find(line, at);
    if (at == std::string::npos) {
      missing = line;
      return false;
    }
    at += line.size();
  }
  return true;
}

TEST(LevelsCheck, EachFixtureLevelIsJudgedByTheGamesOwnRuns) {
  struct Case {
    const char* file;
    int code;
    const char* verdict;  // the end of its summary line
  } cases[] = {
      // The bot takes +3, kisses the man for the gap's plank; hands off she has no follower there.
      // She brings none to the line: she dances on the dance floor, x1.
      // Without the man there is no plank: he makes the win ("all").
      {"play/Scenes/BotCourse.json", 0, "       4        4       loss        -      all   12.84 s  ok"},
      // A +5 gate in the middle of the road: walking straight on is as good as playing.
      {"levels/WalksItself.json", 1, "FAIL: it plays itself: with no steering it pays 7, more than a third of 7"},
      // A rival of one heart costs her one, in the game as in the planner's reckoning.
      {"levels/RivalOfOneHeart.json", 0, "      20       20          5       12        -   15.60 s  ok"},
      // A rival with no hearts left still takes the one heart she throws all the way.
      {"levels/RivalOfNoHearts.json", 0, "      20       20          5       12        -   15.60 s  ok"},
      // The queen's entourage lists one man twice: the planner counts four to follow, the game
      // gives her three (one place each).
      {"levels/EntourageListedTwice.json", 1, "FAIL: the game paid 12, the search expected 20"},
      // Its second block pays x9, its third x3: a third follower at the line would lower the payout.
      {"levels/FollowerLowersThePayout.json", 1, "FAIL: a follower lowers the finish: 2 at the line pay x9, 3 pay x3"},
      // The gap needs a follower nobody gives.
      {"play/Scenes/TooFewFollowers.json", 1, "FAIL: the search finds no way to win"},
  };
  // A file that is no scene fails with the game's own message, and is not played for a minute.
  const ProgramOutput broken = Levels("check " + Fixture("levels/NotAScene.json"));
  EXPECT_EQ(broken.code, 1) << broken.text;
  EXPECT_NE(broken.text.find("FAIL: the game logged 2 errors, the first: Scene 'NotAScene' couldn't be loaded: "),
            std::string::npos)
      << broken.text;
  EXPECT_NE(broken.text.find("FAIL: the bot's run never got the level's scene loaded (in 3000 frames)"), std::string::npos)
      << broken.text;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const ProgramOutput out = Levels("check " + Fixture(c.file));
    EXPECT_EQ(out.code, c.code) << out.text;
    EXPECT_NE(out.text.find(c.verdict), std::string::npos) << out.text;
    EXPECT_EQ(out.text.find("[error]"), std::string::npos) << out.text;
  }
}

TEST(LevelsCheck, TheBestPathIsPrintedRowByRowWithWhatEachRowAsks) {
  const ProgramOutput out = Levels("check " + Fixture("levels/EntourageListedTwice.json"));
  std::string missing;
  EXPECT_TRUE(InOrder(out.text,
                      {"EntourageListedTwice (build index 13, ", "): starts with 2 hearts",
                       "14.8  gate right +3                           5         0  hearts 2 -> 5",
                       "(not gate left -5)",
                       "31.7  rival                                   4         4  rival 1 vs her 5, +4 to win",
                       "69.7  finish                                  4         4  stair 8, followers 4: x5",
                       "best 20 = 4 hearts x5", "bot 12 (4 hearts x3, 15.15 s, 2 plans); no steering 3",
                       "the finish with 0..8 followers: x1 x1 x2 x3 x5 x7 x10 x15 x20",
                       "one follower fewer at the line (3): 8 (4 hearts x2)",
                       "FAIL: the game paid 12, the search expected 20"},
                      missing))
      << "missing: " << missing << "\n"
      << out.text;
}

TEST(LevelsCheck, PackageLevelsByNameAndIndexAndTheSameReportFromOneWorkerOrTwo) {
  const std::string levels = "Level1 2 " + Fixture("levels/WalksItself.json");
  const ProgramOutput one = Levels("check --jobs 1 " + levels);
  const ProgramOutput two = Levels("check --jobs 2 " + levels);
  EXPECT_EQ(one.code, 1) << one.text;  // the fixture fails, the shipped levels pass
  EXPECT_EQ(two.code, 1) << two.text;
  EXPECT_EQ(WithoutWallTime(one.text), WithoutWallTime(two.text));
  std::string missing;
  EXPECT_TRUE(InOrder(two.text, {"Level1 (build index 1)", "Level2 (build index 2)", "WalksItself (build index 13, ",
                                 "\nLevel1 ", " ok\n", "Level2 ", " ok\n", "WalksItself ", "FAIL: it plays itself",
                                 "1 of 3 levels FAIL\n", "checked in "},
                      missing))
      << "missing: " << missing << "\n"
      << two.text;
}

TEST(LevelsCheck, ATrackIsBuiltAsTheBuildBuildsItThenChecked) {
  const std::string base = " --base " + std::string(CHARMWALK_SOURCE_DIR) + "/assets/templates/Track/Base.json";
  const ProgramOutput out = Levels("check " + Fixture("tracks/FirstWalk.track") + base);
  EXPECT_EQ(out.code, 0) << out.text;
  std::string missing;
  EXPECT_TRUE(InOrder(out.text,
                      {"FirstWalk (build index 13, ", "tracks/FirstWalk.track): starts with 1 heart\n", "gate left +5",
                       "gate left x2", "passes by", "(by man left)", "finish", "best 12 = 12 hearts x1", "bot 12 ",
                       "\nFirstWalk ", " ok\n", "1 level sound\n"},
                      missing))
      << "missing: " << missing << "\n"
      << out.text;

  // A track with faults is named as the build names it, and nothing is played.
  cw::test::TempDir dir;
  const std::string track = (dir.path() / "Level9.track").string();
  std::ofstream(track) << "theme meadow\nfinish 60\nrow 1\ngate 30 /0 +3\n";
  const ProgramOutput bad =
      Levels("check " + track + " --themes " + Fixture("tracks/themes.txt") + base);
  EXPECT_EQ(bad.code, 1) << bad.text;
  EXPECT_EQ(bad.text, track + ":4: gate 30 /0 +3: a divide gate of 0\n");
}

TEST(LevelsCheck, AWeakRivalAndAStrongOneAreReckonedAsTheGameFightsThem) {
  // One heart and twenty-five: the search's best is what the bot is paid for both.
  const std::string base = " --base " + std::string(CHARMWALK_SOURCE_DIR) + "/assets/templates/Track/Base.json";
  const ProgramOutput out =
      Levels("check " + Fixture("levels/RivalOfOneHeart.json") + " " + Fixture("tracks/StrongQueen.track") + base);
  EXPECT_EQ(out.code, 0) << out.text;
  std::string missing;
  EXPECT_TRUE(InOrder(out.text,
                      {"rival                                   4         4  rival 1 vs her 5, +4 to win",
                       "rival                                   5         4  rival 25 vs her 30, +4 to win",
                       "\nRivalOfOneHeart       20       20          5 ", " ok\n", "StrongQueen        25       25       loss ",
                       " ok\n", "2 levels sound\n"},
                      missing))
      << "missing: " << missing << "\n"
      << out.text;
}

TEST(LevelsCheck, CouplesAndQueensOfFewAndManyHeartsOnTheBestPathPayWhatTheSearchExpects) {
  // Each track's best path duels a couple and a queen of H hearts (a queen of 99 alone) and ends
  // with exactly 1 heart: a duel reckoned one heart off in either direction would pay otherwise
  // or lose.
  const std::string base = " --base " + std::string(CHARMWALK_SOURCE_DIR) + "/assets/templates/Track/Base.json";
  const int hearts[] = {1, 2, 3, 4, 20, 30};
  std::string tracks;
  for (int h : hearts) tracks += " " + Fixture("tracks/rivals/RivalsOf" + std::to_string(h) + ".track");
  tracks += " " + Fixture("tracks/rivals/RivalsOf99.track");  // the most a queen may hold: her alone
  const ProgramOutput out = Levels("check --jobs 2" + tracks + " --themes " + Fixture("tracks/themes.txt") + base);
  EXPECT_EQ(out.code, 0) << out.text;
  struct Case {
    int h;
    const char* summary;  // best, bot, no steering, one follower fewer, what the men add
  } cases[] = {{1, "99       99       loss        3       93 "},  {2, "99       99       loss        3       91 "},
               {3, "99       99       loss        3       89 "},  {4, "99       99       loss        3       87 "},
               {20, "99       99       loss        3       55 "}, {30, "99       99       loss        3       35 "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.h);
    const std::string h = std::to_string(c.h), level = "RivalsOf" + h;
    std::string missing;
    EXPECT_TRUE(InOrder(out.text,
                        {level + " (build index", "couple left", "rival " + h + " vs her " + std::to_string(2 * c.h + 2) + ", +1 to win",
                         "man right", "kiss",
                         "rival                                   1         4  rival " + h + " vs her " + std::to_string(c.h + 1) +
                             ", +2 to win",
                         "best 99 = 1 hearts x99", "bot 99 (1 hearts x99", "a follower never lowers the payout",
                         "skipping all 2 men and couples beside the road: ", "\n" + level + " ", c.summary, " ok\n"},
                        missing))
        << "missing: " << missing << "\n"
        << out.text;
  }
  std::string missing;
  EXPECT_TRUE(InOrder(out.text,
                      {"RivalsOf99 (build index", "rival                                   1         2  rival 99 vs her 100, +2 to win",
                       "best 2 = 1 hearts x2", "bot 2 (1 hearts x2", "\nRivalsOf99 ", " ok\n"},
                      missing))
      << "missing: " << missing << "\n"
      << out.text;
  EXPECT_NE(out.text.find("7 levels sound\n"), std::string::npos) << out.text;
}

TEST(LevelsCheck, AFollowerKissedAsLateAsATrackAllowsIsThereForTheGapAndTheLine) {
  // The reader's nearest places after a kiss: her follower joins before the gap's trigger and
  // before the line; the run with one fewer takes him only once he has joined.
  const std::string base = " --base " + std::string(CHARMWALK_SOURCE_DIR) + "/assets/templates/Track/Base.json";
  const ProgramOutput out = Levels("check " + Fixture("tracks/KissesJustInTime.track") + base);
  EXPECT_EQ(out.code, 0) << out.text;
  std::string missing;
  EXPECT_TRUE(InOrder(out.text,
                      {"gap                                     2         0  needs 1, has 1", "best 3 = 1 hearts x3", "bot 3 ",
                       "one follower fewer at the line (0): 1 (1 hearts x1)", "\nKissesJustInTime ", " ok\n"},
                      missing))
      << "missing: " << missing << "\n"
      << out.text;
}

TEST(LevelsCheck, GatePairsAStepApartAreOneChoiceAsSheCanPassThem) {
  // Reckoned row by row the best would be x3 on the left and +1 on the right, which no steering
  // can do a step apart: the game would pay 2 against an expected 5.
  const std::string base = " --base " + std::string(CHARMWALK_SOURCE_DIR) + "/assets/templates/Track/Base.json";
  const ProgramOutput out = Levels("check " + Fixture("tracks/CloseRows.track") + base);
  EXPECT_EQ(out.code, 0) << out.text;
  std::string missing;
  EXPECT_TRUE(InOrder(out.text,
                      {"gate left x3 + gate left -2             7         0  hearts 3 -> 9; hearts 9 -> 7",
                       "(not gate right -1, gate right +1)", "best 2 = 2 hearts x1", "bot 2 ", "\nCloseRows ", " ok\n"},
                      missing))
      << "missing: " << missing << "\n"
      << out.text;
}

TEST(LevelsCheck, WhatStandsJustBeyondAStepIsMetAsTheStepLeavesHer) {
  // A queen met before she has left the step: the step's crossing used to go on under the duel
  // and up the finish stair (she slid to x10). A couple in the road's middle just beyond it: she
  // cannot steer until she has left the step, so the plan crosses it beside the couple already.
  const std::string base = " --base " + std::string(CHARMWALK_SOURCE_DIR) + "/assets/templates/Track/Base.json";
  const ProgramOutput out =
      Levels("check " + Fixture("tracks/QueenBeyondAStep.track") + " " + Fixture("tracks/CoupleBeyondAStep.track") + base);
  EXPECT_EQ(out.code, 0) << out.text;
  std::string missing;
  EXPECT_TRUE(InOrder(out.text,
                      {"rival 8 vs her 19, +1 to win", "best 33 = 11 hearts x3", "bot 33 (11 hearts x3",
                       "one follower fewer at the line (0): 11 (11 hearts x1)", "high road                              71         0",
                       "(not couple)", "best 1420 = 1420 hearts x1", "bot 1420 ", "\nQueenBeyondAStep ", " ok\n",
                       "CoupleBeyondAStep ", " ok\n"},
                      missing))
      << "missing: " << missing << "\n"
      << out.text;
}

TEST(LevelsCheck, ATrackThatSaysItMayBeWonHandsOffIsNotFailedForPlayingItself) {
  // A first lesson: a +3 pair she cannot miss the worth of, and a walk to the line either way.
  const std::string base = " --base " + std::string(CHARMWALK_SOURCE_DIR) + "/assets/templates/Track/Base.json";
  const std::string lesson = "theme meadow\nhearts 2\nfinish 60\nrow x1\ngate 30 +3 +3\n";
  cw::test::TempDir dir;
  const std::string plain = (dir.path() / "Lesson.track").string(), tutorial = (dir.path() / "Tutorial.track").string();
  std::ofstream(plain) << lesson;
  std::ofstream(tutorial) << lesson << "hands-off   # a tutorial\n";
  const std::string themes = " --themes " + Fixture("tracks/themes.txt");
  const ProgramOutput without = Levels("check " + plain + themes + base);
  EXPECT_EQ(without.code, 1) << without.text;
  EXPECT_NE(without.text.find("FAIL: it plays itself: with no steering it pays 2, more than a third of 5"), std::string::npos)
      << without.text;
  const ProgramOutput with = Levels("check " + tutorial + themes + base);
  EXPECT_EQ(with.code, 0) << with.text;
  std::string missing;
  EXPECT_TRUE(InOrder(with.text,
                      {"best 5 = 5 hearts x1", "bot 5 ", "; no steering 2 (a hands-off track: it may win by itself)", "\nTutorial ",
                       " ok\n", "1 level sound\n"},
                      missing))
      << "missing: " << missing << "\n"
      << with.text;
}

TEST(LevelsCheck, ArgumentsItCannotUse) {
  struct Case {
    const char* args;
    const char* message;
  } cases[] = {
      {"check --jobs 0", "--jobs 0: expected a number from 1 to 64"},
      {"check --jobs", "--jobs needs a value"},
      {"check --frobnicate", "unknown option --frobnicate"},
      {"check NoSuchLevel", "\"NoSuchLevel\": no such level in the build list"},
      {"check 0", "build index 0: the build list has level scenes 1 to "},
      {"check 99", "build index 99: the build list has level scenes 1 to "},
      {"check /no/such/Level.json", "/no/such/Level.json: not a file"},
      {"check /no/such/Level9.track", "/no/such/Level9.track: not a file"},
      {"check --themes", "--themes needs a value"},
      {"check --package /no/such/package", "/no/such/package/Scenes/BuildList.json: cannot be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const ProgramOutput out = Levels(c.args);
    EXPECT_EQ(out.code, 2) << out.text;
    EXPECT_NE(out.text.find(c.message), std::string::npos) << out.text;
  }
}

}  // namespace
