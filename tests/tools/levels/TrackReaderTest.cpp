// The track reader: the faults a designer makes, each with the message that names it; a good
// file read into the model; and input that is no track at all, which it refuses without harm.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "Themes.h"
#include "TrackFixtures.h"
#include "TrackReader.h"
#include "rules/Crossing.h"

namespace {

namespace fs = std::filesystem;
using cw::levels::Themes;
using cw::levels::Track;
using cw::levels::TrackReader;

// Used by TheFixtureTracksAreGood alone; the other tests build their text in place or take it from
// the docs.
const fs::path kFixtures = fs::path(CHARMWALK_SOURCE_DIR) / "tests/fixtures/tracks";

using cw::test::ReadText;
using cw::test::TestThemes;

// The three entries every track needs, on lines 1 to 3; a case's lines follow from line 4.
const std::string kHead = "theme meadow\nfinish 200\nrow x1 x2 x3\n";

// Reads the text with a reader of its own and hands back a copy of its messages. The fixed name
// "tracks/T.track" opens nearly every message the tables expect, so changing it here means
// changing them too. The tests that need another file name, or the reader itself, call Read
// directly.
std::vector<std::string> Errors(const std::string& text) {
  TrackReader reader;
  const bool ok = reader.Read(text, "tracks/T.track", &TestThemes());
  // Each case checks this rule on the side: Read returns true exactly when it leaves no message.
  // The check doesn't stop the test, so the caller still gets the messages to compare.
  EXPECT_EQ(ok, reader.Errors().empty());
  return reader.Errors();
}

TEST(TrackReader, RefusesEachFaultWithItsMessage) {
  struct Case {
    // One or more entries parted by line ends; the loop adds the last line end itself.
    std::string lines;  // after the head
    // The full list in line order; empty means the track is good.
    std::vector<std::string> errors;
  } cases[] = {
      {"gat 20 +5 -1", {"tracks/T.track:4: gat 20 +5 -1: unknown entry \"gat\""}},
      {"gate 20 +5", {"tracks/T.track:4: gate 20 +5: expected gate Z A B"}},
      {"gate nan +5 -1", {"tracks/T.track:4: gate nan +5 -1: \"nan\" is not a number"}},
      {"gate inf +5 -1", {"tracks/T.track:4: gate inf +5 -1: \"inf\" is not a number"}},
      {"gate 1e2 +5 -1", {"tracks/T.track:4: gate 1e2 +5 -1: \"1e2\" is not a number"}},
      {"gate 0x20 +5 -1", {"tracks/T.track:4: gate 0x20 +5 -1: \"0x20\" is not a number"}},
      {"gate 100000000000000000000000 +5 -1",
       {"tracks/T.track:4: gate 100000000000000000000000 +5 -1: \"100000000000000000000000\" is out of range (at most "
        "100000 either way)"}},
      {"gate 20 +5 -99999999999",
       {"tracks/T.track:4: gate 20 +5 -99999999999: \"99999999999\" is out of range (at most 100000 either way)"}},
      {"gate 88 /0 +3", {"tracks/T.track:4: gate 88 /0 +3: a divide gate of 0"}},
      {"gate 88 \xC3\xB7" "0 +3", {"tracks/T.track:4: gate 88 \xC3\xB7" "0 +3: a divide gate of 0"}},
      {"gate 20 +100 -1", {"tracks/T.track:4: gate 20 +100 -1: an operation's N is 1 to 99, not 100"}},
      {"gate 20 x0 -1", {"tracks/T.track:4: gate 20 x0 -1: an operation's N is 1 to 99, not 0"}},
      {"gate 20 +2.5 -1", {"tracks/T.track:4: gate 20 +2.5 -1: \"2.5\" is not a whole number"}},
      {"gate 20 %5 -1", {"tracks/T.track:4: gate 20 %5 -1: \"%5\" is no operation (+N, -N, xN, ÷N or /N)"}},
      {"gap 120 3", {"tracks/T.track:4: gap 120 3: a gap of 5 is too short to bridge with 3 followers"}},
      {"gap 120 2", {"tracks/T.track:4: gap 120 2: a gap of 5 is too short to bridge with 2 followers"}},
      // Two planks reach across from a gap of 9.6 on (the second lies 6 + half the crossing on).
      {"gap 120 2 9.5", {"tracks/T.track:4: gap 120 2 9.5: a gap of 9.5 is too short to bridge with 2 followers"}},
      {"gap 120 2 9.6", {}},
      {"gap 120 1 3", {}},
      {"gap 120 1 2", {"tracks/T.track:4: gap 120 1 2: a gap is 3 to 10 long, not 2"}},
      {"gap 120 0", {"tracks/T.track:4: gap 120 0: the planks must be 1 to 99, not 0"}},
      {"high 120 4",
       {"tracks/T.track:4: high 120 4: a high road of 4 followers does not fill whole columns (they take 7; 1, 3, 7, 15, 31 or 63 do)"}},
      {"high 120 2",
       {"tracks/T.track:4: high 120 2: a high road of 2 followers does not fill whole columns (they take 3; 1, 3, 7, 15, 31 or 63 do)"}},
      {"high 120 15", {}},
      {"man 40 4.8", {"tracks/T.track:4: man 40 4.8: the lane leaves the road"}},
      {"man 40 -4.5", {}},
      {"couple 40 -5 2", {"tracks/T.track:4: couple 40 -5 2: the lane leaves the road"}},
      {"man 40 middle", {"tracks/T.track:4: man 40 middle: \"middle\" is not a number"}},
      {"prop pinwheel 40 4.8", {"tracks/T.track:4: prop pinwheel 40 4.8: the lane leaves the road"}},
      {"prop windmill 40 left", {"tracks/T.track:4: prop windmill 40 left: unknown prop \"windmill\" (pinwheel, balloon, swingsign)"}},
      {"bend 50 100 0.8", {"tracks/T.track:4: bend 50 100 0.8: a sway of 0.8 is over 0.7, her lane would leave the road"}},
      {"bend 50 100 -0.7", {}},
      {"bend 10 60 0.5", {"tracks/T.track:4: bend 10 60 0.5: the road must run straight at the start (up to 20)"}},
      {"bend 150 195 0.5", {"tracks/T.track:4: bend 150 195 0.5: the road must run straight at the finish (from 190)"}},
      {"hill 30 90 3.5", {"tracks/T.track:4: hill 30 90 3.5: a height of 3.5 is over 3"}},
      {"hill 90 30 1", {"tracks/T.track:4: hill 90 30 1: FROM must lie before TO"}},
      {"hill 30 90 1\nhill 80 120 1", {"tracks/T.track:5: hill 80 120 1: overlaps hill 30 90 1 (line 4)"}},
      {"gap 120 1\nhill 100 140 1", {"tracks/T.track:5: hill 100 140 1: the road must run level at gap 120 (line 4)"}},
      {"high 120 1\nbend 125 160 0.5", {"tracks/T.track:5: bend 125 160 0.5: the road must run straight at high 120 (line 4)"}},
      {"man 12 left", {"tracks/T.track:4: man 12 left: before the start area (it begins at 5.7, things stand from 10 on)"}},
      {"queen 15 10", {"tracks/T.track:4: queen 15 10: before the start area (it begins at 6.7, things stand from 10 on)"}},
      {"gate 250 +1 -1", {"tracks/T.track:4: gate 250 +1 -1: beyond the finish (200)"}},
      {"gap 195 1", {"tracks/T.track:4: gap 195 1: beyond the finish (200)"}},
      {"prop balloon 201 left", {"tracks/T.track:4: prop balloon 201 left: beyond the finish (200)"}},
      {"gate 95 +1 -1\nman 96 right", {"tracks/T.track:5: man 96 right: on the same spot as gate 95 (line 4)"}},
      {"man 96 right\ngate 95 +1 -1", {"tracks/T.track:5: gate 95 +1 -1: on the same spot as man 96 (line 4)"}},
      // Across the road from each other, two men stand apart; on one side they clash.
      {"man 96 right\nman 96 left", {}},
      {"man 96 right\nman 99 1.5", {"tracks/T.track:5: man 99 1.5: on the same spot as man 96 (line 4)"}},
      {"gap 100 1\nman 110 left", {"tracks/T.track:5: man 110 left: on the same spot as gap 100 (line 4)"}},
      {"queen 100 10\nhigh 112 1", {"tracks/T.track:5: high 112 1: on the same spot as queen 100 (line 4)"}},
      // The man kissed at his trigger joins some 9 units on: a crossing must not begin before.
      {"man 50 left\ngap 55 1",
       {"tracks/T.track:5: gap 55 1: too near after man 50 (line 4): the follower a kiss wins joins some 9 units after it, so "
        "the crossing's trigger lies 9.5 beyond his trigger (from 56.5 on)"}},
      {"man 50 left\ngap 56.5 1", {}},
      {"couple 50 left\ngap 56 1", {"tracks/T.track:5: gap 56 1: too near after couple 50 (line 4): the follower a kiss wins "
                                    "joins some 9 units after it, so the crossing's trigger lies 9.5 beyond his trigger (from 56.5 on)"}},
      {"couple 50 left 2\ngap 55 1", {}},  // a duel's companions join as it is won
      {"man 40 left\nhigh 53 1", {"tracks/T.track:5: high 53 1: too near after man 40 (line 4): the follower a kiss wins joins "
                                  "some 9 units after it, so the crossing's trigger lies 9.5 beyond his trigger (from 54.5 on)"}},
      {"man 40 left\nhigh 54.5 1", {}},
      {"theme dusk", {"tracks/T.track:4: theme dusk: theme is given twice (line 1)"}},
      {"hearts 21", {"tracks/T.track:4: hearts 21: hearts must be 0 to 20, not 21"}},
      {"hearts -1", {"tracks/T.track:4: hearts -1: hearts must be 0 to 20, not -1"}},
      {"queen 100 10 5", {"tracks/T.track:4: queen 100 10 5: her entourage must be 0 to 4, not 5"}},
      {"queen 100 0", {"tracks/T.track:4: queen 100 0: the queen's hearts must be 1 to 99, not 0"}},
      {"couple 100 left -1", {"tracks/T.track:4: couple 100 left -1: the woman's hearts must be 0 to 99, not -1"}},
      {"hands-off", {}},
      {"hands-off yes", {"tracks/T.track:4: hands-off yes: expected hands-off, with nothing after it"}},
      {"hands-off\nhands-off", {"tracks/T.track:5: hands-off: hands-off is given twice (line 4)"}},
      {"\x01\x02 gate", {"tracks/T.track:4: line: not text (a control character)"}},
      {"gate 20 \xFF -1", {"tracks/T.track:4: line: not text (not UTF-8)"}},
      {"gate 20 \xC0\xAF -1", {"tracks/T.track:4: line: not text (not UTF-8)"}},
      // Every fault of the file, in line order, not only the first.
      {"gate 30 /0 +1\nman 50 9\nwalk 60", {"tracks/T.track:4: gate 30 /0 +1: a divide gate of 0",
                                           "tracks/T.track:5: man 50 9: the lane leaves the road",
                                           "tracks/T.track:6: walk 60: unknown entry \"walk\""}},
      // Blanks, tabs, comments and Windows line ends are no part of an entry.
      {"  gate\t20   +5 -1   # the first gate\r\n# a comment\r\n\r\nman 40 right\r", {}},
  };
  for (const Case& c : cases) {
    // Names the case in a failure, since all of them fail at the same line of code.
    SCOPED_TRACE(c.lines);
    // Whole lists are compared, so a message too many or out of order fails as surely as a missing
    // one. For "gate 95" followed by "man 96" this also shows that only the later entry is blamed,
    // with the earlier one named in brackets.
    EXPECT_EQ(Errors(kHead + c.lines + "\n"), c.errors);
  }
}

TEST(TrackReader, RefusesTheHeadEntriesFaults) {
  struct Case {
    std::string text;
    std::vector<std::string> errors;
  } cases[] = {
      {"theme meadw\nfinish 200\nrow 1 2",
       {"tracks/T.track:1: theme meadw: unknown theme \"meadw\" (the themes: meadow, dusk)"}},
      {"theme meadow\nfinish 200\n", {"tracks/T.track:1: row: missing (a track needs theme, finish and row)"}},
      {"# only a comment\n",
       {"tracks/T.track:1: theme: missing (a track needs theme, finish and row)",
        "tracks/T.track:1: finish: missing (a track needs theme, finish and row)",
        "tracks/T.track:1: row: missing (a track needs theme, finish and row)"}},
      {"theme meadow\nfinish 20\nrow 1", {"tracks/T.track:2: finish 20: the finish lies 30 to 5000 from her start"}},
      // Her last kiss's follower must be with her at the line to climb the row.
      {"theme meadow\nfinish 42\nrow 1\nman 40 left",
       {"tracks/T.track:2: finish 42: too near after man 40 (line 4): the follower a kiss wins joins some 9 units after it, "
        "so the line lies 9.5 beyond his trigger (from 43.8 on)"}},
      {"theme meadow\nfinish 43.8\nrow 1\nman 40 left", {}},
      {"theme meadow\nfinish 200\nrow x3 x2", {"tracks/T.track:3: row x3 x2: the multipliers climb: x2 after x3"}},
      {"theme meadow\nfinish 200\nrow 1 2 3 4 5 6 7 8 9", {"tracks/T.track:3: row 1 2 3 4 5 6 7 8 9: expected row M... (1 to 8 multipliers)"}},
      {"theme meadow\nfinish 200\nrow x0", {"tracks/T.track:3: row x0: a multiplier must be 1 to 99, not 0"}},
      {"theme meadow\nfinish 200\nrow x1 \xC3\x97" "2 3\nfinish 210", {"tracks/T.track:4: finish 210: finish is given twice (line 2)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The text goes in as it stands, often with no line end after its last entry. That entry still
    // counts: "finish 20" with a last line "row 1" gives the fault of the finish alone, and no
    // missing row.
    EXPECT_EQ(Errors(c.text), c.errors);
  }
  TrackReader reader;
  // Errors() fixes the file name, and here the name is the fault, so the reader is called
  // directly. kHead alone is a good track, which leaves the space in "Level 3" as the one thing to
  // refuse.
  EXPECT_FALSE(reader.Read(kHead, "tracks/Level 3.track", &TestThemes()));
  EXPECT_EQ(reader.Errors(), std::vector<std::string>{"tracks/Level 3.track:1: file: the scene takes its name from the file's, which "
                                                      "must be letters, digits and _"});
}

// Uses each spelling a designer may choose (a multiplier bare, with x or with the sign; a lane as
// a word or a number) and puts the high road before the gap, out of road order, to show what the
// model makes of them.
TEST(TrackReader, ReadsAGoodTrackIntoTheModel) {
  TrackReader reader;
  // The literals are split after \xC3\x97 and \xC3\xB7 because a hex escape takes in every hex
  // digit that follows: joined up, the 2 would become part of the escape. The assertion is fatal,
  // as all the checks below read the result of a successful read.
  ASSERT_TRUE(reader.Read("theme dusk\nhearts 4\nfinish 240\nrow x1 \xC3\x97" "2 3 5\n"
                          "hill 30 90 1.5\nbend 100 130 0.6\n"
                          "gate 22 +6 \xC3\xB7" "2\ngate 50 *3 -4\nman 45 right\ncouple 140 left 3\nqueen 170 12 2\n"
                          "high 200 3\ngap 150 1 4\nprop swingsign 58 -4\n",
                          "assets/tracks/Level7.track", &TestThemes()))
      << testing::PrintToString(reader.Errors());
  const Track& t = reader.Result();
  // The scene is the file's name without directory and extension: "assets/tracks/Level7.track"
  // gives "Level7".
  EXPECT_EQ(t.scene, "Level7");
  EXPECT_EQ(t.theme, "dusk");
  EXPECT_EQ(t.hearts, 4);
  EXPECT_EQ(t.finish, 240);
  // The sign before a multiplier is dropped: x1, the one with the multiplication sign, and the
  // bare 3 and 5 all end up as plain numbers.
  EXPECT_EQ(t.row, (std::vector<int>{1, 2, 3, 5}));
  // Fatal, because the lines below index into the list; the same holds for the other size checks
  // that come before an index.
  ASSERT_EQ(t.gates.size(), 2u);
  EXPECT_EQ(t.gates[0].left.op, cw::ValueChangeType::加);
  EXPECT_EQ(t.gates[0].left.value, 6);
  EXPECT_EQ(t.gates[0].right.op, cw::ValueChangeType::除);
  // A star is read as the multiply sign too.
  EXPECT_EQ(t.gates[1].left.op, cw::ValueChangeType::乘);
  EXPECT_EQ(t.gates[1].right.op, cw::ValueChangeType::减);
  // The sign lives in the operation and the value stays positive: -4 is a subtraction of 4, not a
  // value of -4.
  EXPECT_EQ(t.gates[1].right.value, 4);
  // Counted from 1 over the whole text: theme, hearts, finish, row, hill, bend and the first gate
  // come before it.
  EXPECT_EQ(t.gates[1].source.line, 8);
  EXPECT_EQ(t.gates[1].source.text, "gate 50 *3 -4");
  ASSERT_EQ(t.characters.size(), 3u);
  // "right" is the positive side and "left" the negative one; the distance from the middle depends
  // on the kind, kSpotX for a man and kCoupleX for a couple.
  EXPECT_EQ(t.characters[0].x, Track::kSpotX);
  EXPECT_EQ(t.characters[1].kind, Track::Kind::Couple);
  EXPECT_EQ(t.characters[1].x, -Track::kCoupleX);
  EXPECT_EQ(t.characters[1].hearts, 3);
  EXPECT_EQ(t.characters[2].kind, Track::Kind::Queen);
  EXPECT_EQ(t.characters[2].hearts, 12);
  EXPECT_EQ(t.characters[2].entourage, 2);
  EXPECT_FALSE(t.handsOff);  // the check fails a track that plays itself unless it says so
  // Crossings in road order, whatever the file's.
  ASSERT_EQ(t.crossings.size(), 2u);
  EXPECT_EQ(t.crossings[0].kind, Track::CrossingKind::Gap);
  EXPECT_EQ(t.crossings[0].length, 4);
  EXPECT_EQ(t.crossings[1].kind, Track::CrossingKind::High);
  EXPECT_EQ(t.crossings[1].followers, 3);
  ASSERT_EQ(t.props.size(), 1u);
  EXPECT_EQ(t.props[0].kind, Track::PropKind::SwingSign);
  // A lane given as a number is taken as it is, sign included.
  EXPECT_EQ(t.props[0].x, -4);
  EXPECT_EQ(t.hills.size(), 1u);
  EXPECT_EQ(t.bends.size(), 1u);
}

TEST(TrackReader, TheGameLaysPlanksAndColumnsSo) {
  // The last plank from the gap's trigger, as PlayerController::OnBridage lays it: the first at
  // 1.5 + u, the n-th at (3 + u) n, u the crossing / (n + 2), the crossing running from the
  // trigger 3 before the gap to its end 0.5 beyond and 0.5 below.
  EXPECT_NEAR(TrackReader::LastPlank(1, 5), 1.5 + std::hypot(8.5, 0.5) / 3, 1e-12);
  // With a gap of 10 the crossing is 3 + 10 + 0.5 = 13.5 along and 0.5 down, so the second plank
  // lies about 12.75 from the trigger. The same sum explains the gap cases above: at 9.5 the
  // second plank lies at 12.505, just past the gap's far edge at 12.5, and is refused; at 9.6 it
  // lies at 12.555, short of 12.6, and is accepted.
  EXPECT_NEAR(TrackReader::LastPlank(2, 10), 2 * (3 + std::hypot(13.5, 0.5) / 4), 1e-12);
  struct Column {
    // A high road takes the next full count of 1, 3, 7, 15, 31: a need of 3 takes 3, a need of 4
    // already takes 7. Hence "high 120 4" is refused above and "high 120 15" is not.
    int need, take;
  } columns[] = {{1, 1}, {2, 3}, {3, 3}, {4, 7}, {7, 7}, {8, 15}, {15, 15}, {16, 31}};
  for (const Column& c : columns) EXPECT_EQ(cw::rules::Crossing::HighRoadTakes(c.need), c.take) << c.need;
}

TEST(TrackReader, TheFixtureTracksAreGood) {
  for (const auto& entry : fs::directory_iterator(kFixtures)) {
    // Other files may lie beside the tracks; subdirectories are not searched.
    if (entry.path().extension() != ".track") continue;
    SCOPED_TRACE(entry.path().string());
    TrackReader reader;
    // The real path is passed, so a fixture's own name must also be letters, digits and _ to pass.
    EXPECT_TRUE(reader.Read(ReadText(entry.path()), entry.path().string(), &TestThemes())) << testing::PrintToString(reader.Errors());
  }
}

TEST(TrackReader, TheDocumentedExampleIsAGoodTrack) {
  // docs/levels.md's example, its indented lines from "# Level3" to the next text.
  const std::string doc = ReadText(fs::path(CHARMWALK_SOURCE_DIR) / "docs/levels.md");
  size_t at = doc.find("    # Level3");
  // Without this stop the loop would be skipped and an empty example would fail with misleading
  // messages about missing entries.
  ASSERT_NE(at, std::string::npos);
  std::string example;
  while (at < doc.size()) {
    const size_t end = doc.find('\n', at);
    const std::string line = doc.substr(at, end - at);
    // An empty line belongs to the example; the first line with text and less than four blanks of
    // indent ends it.
    if (!line.empty() && !line.starts_with("    ")) break;
    // Takes off the four blanks of the indent and keeps empty lines, so a message's line number
    // counts from the "# Level3" line of the doc.
    example += (line.empty() ? line : line.substr(4)) + "\n";
    at = end + 1;
  }
  TrackReader reader;
  ASSERT_TRUE(reader.Read(example, "Level3.track", &TestThemes())) << testing::PrintToString(reader.Errors());
  // These counts follow the example in the doc: a gate, crossing or multiplier added there must be
  // added here.
  EXPECT_EQ(reader.Result().gates.size(), 2u);
  EXPECT_EQ(reader.Result().crossings.size(), 2u);
  EXPECT_EQ(reader.Result().row.size(), 6u);
}

TEST(TrackReader, RefusesInputThatIsNoTrackWithoutHarm) {
  // A line of megabytes: refused by its length, shown shortened.
  {
    const std::string huge(2'000'000, '7');
    // 5 bytes of "gate ", 2,000,000 digits and 6 bytes of " +1 -1" make the 2000011 of the
    // message. It is the only one: the number, far out of range, gets no message of its own. The
    // text shown is cut to 60 bytes, "gate " and 55 digits.
    const auto errors = Errors(kHead + "gate " + huge + " +1 -1\n");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "tracks/T.track:4: gate " + huge.substr(0, 55) + "...: a line of 2000011 bytes (at most 1000)");
  }
  // A million entries: the first 2000 (the head's 3 and 1997 gates) are read, the rest named
  // once; the errors stop at 50.
  {
    std::string text = kHead;
    // All the gates share one spot, so each one read after the first is a fault.
    for (int i = 0; i < 1'000'000; ++i) text += "gate 100 +1 -1\n";
    TrackReader reader;
    EXPECT_FALSE(reader.Read(text, "tracks/T.track", &TestThemes()));
    // The one above kMaxErrors is the closing line that counts the rest.
    ASSERT_EQ(reader.Errors().size(), TrackReader::kMaxErrors + 1);
    EXPECT_EQ(reader.Errors()[0], "tracks/T.track:5: gate 100 +1 -1: on the same spot as gate 100 (line 4)");
    // 1997 gates are read and 1996 of them clash with the first; with the one message for the
    // unread rest that makes 1997, less the 50 shown leaves 1947.
    EXPECT_EQ(reader.Errors().back(), "tracks/T.track: and 1947 more errors");
  }
  // Binary junk, the same junk each run: faults, never a crash.
  {
    // The standard fixes this generator's sequence for a given seed, so a failing round can be
    // repeated on another machine.
    std::mt19937 random(11);
    for (int round = 0; round < 50; ++round) {
      std::string junk(4096, '\0');
      // Keeps the low byte of each number, so control characters, line ends and broken UTF-8 can
      // all turn up.
      for (char& c : junk) c = static_cast<char>(random());
      TrackReader reader;
      EXPECT_FALSE(reader.Read(junk, "tracks/T.track", &TestThemes()));
      // Only that there are messages is checked; which ones depends on the junk.
      EXPECT_FALSE(reader.Errors().empty());
    }
  }
}

}  // namespace
