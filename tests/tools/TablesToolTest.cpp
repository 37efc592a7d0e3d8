// charmwalk-tables, run as the build runs it: export of the shipped CSVs and the game
// reading the result, CSVs it must refuse, and the dump of damaged files.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/config/MusicDataMgr.h"
#include "core/config/TableWriter.h"
#include "platform/log/LogCapture.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Drives the charmwalk-tables program through the shell and checks its exit code, its two output
// streams and the files it leaves. The fixture gives each test an empty directory; Run starts the
// tool there and ExportAndDump chains an export with a dump, so CSV content can be compared as
// JSON. Inputs the exporter would refuse to produce, such as repeated keys or a cut file, are
// built as bytes by MusicFile. Across the tests, exit code 1 means bad content and 2 means bad
// arguments or a file that cannot be read.
const std::string kTool = CHARMWALK_BIN_DIR "/charmwalk-tables";
const std::string kConfigDir = CHARMWALK_SOURCE_DIR "/assets/config";

struct Result {
  // Stays -1 when the command did not exit normally, which matches none of the codes the tests
  // expect.
  int code = -1;
  std::string out;
  std::string err;
};

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Binary mode keeps \r\n and stray bytes as given. An existing file is replaced, and the temporary
// stream closes at the end of the statement, so the tool run next sees the whole text.
void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Makes one shell word of any argument. A single quote cannot be escaped inside single quotes, so
// each one closes the quoting, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
// An empty argument still arrives, as ''.
std::string ShellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

class TablesToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's directory.
    // Ids are reused, so whatever an earlier process left under the same name is cleared first.
    dir_ = fs::temp_directory_path() / ("cw-tables-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    fs::remove_all(dir_);
    // The table manager's data is static and would otherwise outlive the test that loaded it.
    cw::MusicDataMgr::Reset();
  }

  // Runs the tool to its end and returns what it did. The streams go to two files in dir_, which
  // are read and then deleted, so Files() later lists only what the test and the tool put there.
  Result Run(const std::vector<std::string>& args) const {
    std::string command = ShellQuote(kTool);
    for (const std::string& a : args) command += " " + ShellQuote(a);
    const fs::path out = dir_ / "stdout.txt";
    const fs::path err = dir_ / "stderr.txt";
    // With standard input from /dev/null the tool can never sit waiting for a terminal.
    command += " >" + ShellQuote(out.string()) + " 2>" + ShellQuote(err.string()) + " </dev/null";
    const int status = std::system(command.c_str());
    Result r;
    // WEXITSTATUS has a meaning only after a normal exit, hence the check before it.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = ReadText(out);
    r.err = ReadText(err);
    fs::remove(out);
    fs::remove(err);
    return r;
  }

  // Exports a shipped table and dumps it back.
  Json ExportAndDump(const std::string& table) const {
    const std::string bytes = (dir_ / (table + ".bytes")).string();
    // The checks here do not stop the function. After a failed export the dump has nothing good to
    // read, and parsing its empty output throws, which fails the test as well.
    const Result exported = Run({"export", kConfigDir + "/" + table + ".csv", bytes, "--table", table});
    EXPECT_EQ(exported.code, 0) << exported.err;
    const Result dumped = Run({"dump", bytes, "--table", table});
    EXPECT_EQ(dumped.code, 0) << dumped.err;
    EXPECT_EQ(dumped.err, "");
    return Json::parse(dumped.out);
  }

  // Sorted because a directory is iterated in no particular order, and callers compare the whole
  // list.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
};

TEST_F(TablesToolTest, ShippedMusicDataRoundTrips) {
  const Json dump = ExportAndDump("MusicData");
  // The keys are strings in the order of the file's rows: "10" follows "9", where sorting as text
  // would put it after "1".
  EXPECT_EQ(dump["keys"], Json::parse(R"(["1","2","3","4","5","6","7","8","9","10","11","12","13","14","15"])"));
  EXPECT_EQ(dump["data"]["1"], Json::parse(R"({"ID":"1","Name":"bgm","Type":2,"Default":1,"Size":45})"));
  const char* effects[] = {"gate",      "kiss",       "heart_throw", "coin",      "button", "win",  "lose",
                           "gate_loss", "heart_land", "duel_win",    "duel_lose", "plank",  "step", "follow"};
  // Row 1 is the music, so the effects start at id 2: id 2 reads effects[0], "gate", and id 15
  // reads effects[13], "follow". A new row in the CSV needs its name here, a higher bound and its
  // key in the list above.
  for (int id = 2; id <= 15; ++id) {
    const Json& row = dump["data"][std::to_string(id)];
    EXPECT_EQ(row["Name"], effects[id - 2]);
    EXPECT_EQ(row["Type"], 1);
    // Effects that come several a second sit lower under the music.
    EXPECT_GE(row["Size"].get<int>(), 40);
    EXPECT_LE(row["Size"].get<int>(), 100);
  }
}

TEST_F(TablesToolTest, ShippedLanguageAndBasicConfigRoundTrip) {
  const Json language = ExportAndDump("Language");
  EXPECT_EQ(language["data"]["Level"], Json::parse(R"({"Id":"Level","ChineseSimplified":"关卡","English":"LEVEL","Japanese":"レベル"})"));
  EXPECT_EQ(language["data"]["Lose"]["English"], "Oops, try again!");
  EXPECT_EQ(language["data"]["RateUs"]["English"], "Enjoying \"Charm Walk\"?");
  for (const char* title : {"Ordinary", "Striking", "Attractive", "Heartbeat", "Popular", "Heartthrob"}) {
    const Json& row = language["data"][std::string("Title_") + title];
    EXPECT_EQ(row["English"], title);
    EXPECT_NE(row["ChineseSimplified"], "");
    EXPECT_NE(row["Japanese"], "");
  }
  // A repeated key is listed twice in "keys" but held once in "data", so equal sizes mean that no
  // key repeats.
  EXPECT_EQ(language["keys"].size(), language["data"].size());

  const Json basic = ExportAndDump("BasicConfig");
  // Values in this table are strings even where they look like numbers.
  EXPECT_EQ(basic["data"]["FrameRate"]["data"], "100");
  EXPECT_EQ(basic["data"]["StartLevel"]["data"], "1");
  EXPECT_EQ(basic["data"]["GateVibrationMs"]["data"], "100");
  EXPECT_EQ(basic["keys"].size(), basic["data"].size());
}

TEST_F(TablesToolTest, GameLoadsTheExportedFile) {
  const fs::path bytes = dir_ / "MusicData.bytes";
  // Uses the joined form --table=NAME; the other tests pass the name as a separate argument.
  ASSERT_EQ(Run({"export", kConfigDir + "/MusicData.csv", bytes.string(), "--table=MusicData"}).code, 0);
  const std::string text = ReadText(bytes);
  // Capturing starts before the load, so that the final check for an empty log covers everything
  // InitData and the lookups report.
  engine::LogCapture log;
  cw::MusicDataMgr::InitData(std::vector<std::uint8_t>(text.begin(), text.end()));
  const cw::MusicDataItem* bgm = cw::MusicDataMgr::GetDataItemById("1");
  ASSERT_NE(bgm, nullptr);
  EXPECT_EQ(bgm->Name, "bgm");
  EXPECT_EQ(bgm->Type, 2);
  EXPECT_EQ(bgm->Size, 45);
  ASSERT_NE(cw::MusicDataMgr::GetDataItemById("8"), nullptr);
  EXPECT_EQ(cw::MusicDataMgr::GetDataItemById("8")->Name, "lose");
  EXPECT_TRUE(log.Lines().empty());
}

// One file gathers the forms a spreadsheet may save: a byte order mark, \r\n line ends, a blank
// line, quoted commas, doubled quotes, a line break inside a field, an empty field and the
// smallest and largest 32-bit integers. The blank line yields no row, as the four keys show.
TEST_F(TablesToolTest, QuotingBomAndLineEndings) {
  const fs::path csv = dir_ / "t.csv";
  WriteText(csv,
            "\xEF\xBB\xBF"
            "ID,Name,Type,Default,Size\r\n"
            "string,string,int,int,int\r\n"
            "key,,,,\r\n"
            "\r\n"
            "1,\"a, b\",1,-5,2147483647\r\n"
            "2,\"say \"\"hi\"\"\",2,0,-2147483648\r\n"
            "3,\"two\r\nlines\",1,0,0\r\n"
            "4,,1,0,0");  // no final line break
  const fs::path bytes = dir_ / "t.bytes";
  const Result exported = Run({"export", csv.string(), bytes.string(), "--table", "MusicData"});
  ASSERT_EQ(exported.code, 0) << exported.err;
  const Result dumped = Run({"dump", bytes.string(), "--table", "MusicData"});
  ASSERT_EQ(dumped.code, 0);
  const Json dump = Json::parse(dumped.out);
  EXPECT_EQ(dump["keys"], Json::parse(R"(["1","2","3","4"])"));
  EXPECT_EQ(dump["data"]["1"]["Name"], "a, b");
  EXPECT_EQ(dump["data"]["1"]["Default"], -5);
  EXPECT_EQ(dump["data"]["1"]["Size"], 2147483647);
  EXPECT_EQ(dump["data"]["2"]["Name"], "say \"hi\"");
  EXPECT_EQ(dump["data"]["2"]["Size"], -2147483648LL);
  // The \r\n inside the quoted field comes back as a plain \n.
  EXPECT_EQ(dump["data"]["3"]["Name"], "two\nlines");
  EXPECT_EQ(dump["data"]["4"]["Name"], "");
}

TEST_F(TablesToolTest, RefusesBadCsvWithoutWritingAnything) {
  const std::string head = "ID,Name,Type,Default,Size\nstring,string,int,int,int\nkey,,,,\n";
  const struct {
    const char* name;
    std::string csv;
    std::string error;  // after "t.csv:"
  } cases[] = {
      {"wrong column", "ID,Nmae,Type,Default,Size\nstring,string,int,int,int\nkey,,,,\n",
       "1: column 2 is \"Nmae\", expected \"Name\""},
      {"missing column", "ID,Name,Type,Size\n", "1: the row of column names has 4 fields, expected 5"},
      {"wrong type", "ID,Name,Type,Default,Size\nstring,string,string,int,int\nkey,,,,\n",
       "2: column \"Type\" has type \"string\", expected \"int\""},
      {"unflagged key", "ID,Name,Type,Default,Size\nstring,string,int,int,int\n,,,,\n",
       "3: the key column \"ID\" is not flagged \"key\""},
      {"bad flag", "ID,Name,Type,Default,Size\nstring,string,int,int,int\nkey,yes,,,\n",
       "3: column \"Name\" has flag \"yes\""},
      {"no flags row", "ID,Name,Type,Default,Size\nstring,string,int,int,int\n", "3: missing the row of column flags"},
      {"bad int", head + "1,bgm,2,0,50\n2,gate,1x,0,60\n", "5: column \"Type\": \"1x\" is not a 32-bit integer"},
      {"int too big", head + "1,bgm,2,0,2147483648\n", "4: column \"Size\": \"2147483648\" is not a 32-bit integer"},
      {"int with space", head + "1,bgm,2,0, 50\n", "4: column \"Size\": \" 50\" is not a 32-bit integer"},
      {"ragged row", head + "1,bgm,2,0,50\n2,gate,1,0\n", "5: row has 4 fields, expected 5"},
      {"duplicate key", head + "1,bgm,2,0,50\n2,gate,1,0,60\n1,kiss,1,0,70\n",
       "6: duplicate key \"1\" (first on line 4)"},
      {"empty key", head + ",bgm,2,0,50\n", "4: empty key in column \"ID\""},
      {"key with spaces", head + " 1,bgm,2,0,50\n", "4: key \" 1\" has white space around it"},
      {"unclosed quote", head + "1,\"bgm,2,0,50\n2,gate,1,0,60\n", "4: quoted field is never closed"},
      {"quote in unquoted field", head + "1,b\"gm,2,0,50\n", "4: quote inside an unquoted field"},
      {"text after closing quote", head + "1,\"bgm\"x,2,0,50\n", "4: text after a closing quote"},
      {"line after multi-line field", head + "1,\"a\nb\",2,0,50\n2,gate,x,0,60\n",
       "6: column \"Type\": \"x\" is not a 32-bit integer"},
      {"invalid UTF-8", head + "1,b\xC3\x28,2,0,50\n", "4: invalid UTF-8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteText(dir_ / "t.csv", c.csv);
    const Result r = Run({"export", (dir_ / "t.csv").string(), (dir_ / "t.bytes").string(), "--table", "MusicData"});
    EXPECT_EQ(r.code, 1);
    // Looks for the path, line and start of the message, so the tool may add more after it.
    EXPECT_NE(r.err.find((dir_ / "t.csv").string() + ":" + c.error), std::string::npos) << r.err;
    EXPECT_EQ(Files(), std::vector<std::string>{"t.csv"});  // no table, no temporary file
  }
}

// The CSV has too few columns and is refused; the output file already there must keep its old
// content instead of being emptied or deleted.
TEST_F(TablesToolTest, RefusedCsvLeavesAnEarlierTableAsItWas) {
  WriteText(dir_ / "t.csv", "ID,Name\n");
  WriteText(dir_ / "t.bytes", "earlier");
  const Result r = Run({"export", (dir_ / "t.csv").string(), (dir_ / "t.bytes").string(), "--table", "MusicData"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(ReadText(dir_ / "t.bytes"), "earlier");
}

TEST_F(TablesToolTest, ReportsEveryFaultOfTheRows) {
  WriteText(dir_ / "t.csv", "Id,data\nstring,string\nkey,\nA,1\nB\nA,2\nC,3,4\n");
  const Result r = Run({"export", (dir_ / "t.csv").string(), (dir_ / "t.bytes").string(), "--table", "BasicConfig"});
  EXPECT_EQ(r.code, 1);
  // The whole error text is compared, so the order of the messages counts and nothing else may be
  // printed.
  const std::string csv = (dir_ / "t.csv").string();
  EXPECT_EQ(r.err, csv + ":5: row has 1 fields, expected 2 (Id,data)\n" + csv +
                       ":6: duplicate key \"A\" (first on line 4)\n" + csv +
                       ":7: row has 3 fields, expected 2 (Id,data)\n");
}

// Builds the bytes of a MusicData table directly, without the exporter and its checks. The values
// of a row must be written in the order of the columns above. The announced row count goes into
// the head as given and is not checked against rows, so callers have to keep the two in step.
std::string MusicFile(const std::vector<std::pair<std::string, std::string>>& rows, std::int32_t announced) {
  const cw::TableWriter::Column columns[] = {
      {"ID", "string", "key"}, {"Name", "string", ""}, {"Type", "int", ""}, {"Default", "int", ""}, {"Size", "int", ""}};
  cw::TableWriter w;
  w.WriteHead("test", announced, columns);
  for (const auto& [id, name] : rows) {
    w.WriteString(id);
    w.WriteString(name);
    w.WriteInt32(1);
    w.WriteInt32(0);
    w.WriteInt32(70);
  }
  return {w.Bytes().begin(), w.Bytes().end()};
}

// Export refuses a repeated key, but dump has to cope with one: "keys" shows all three rows,
// "data" keeps the first row of key 1 and drops "second", and the repeat is reported on the error
// stream while the exit code stays 0.
TEST_F(TablesToolTest, DumpListsDuplicateKeysAndStillSucceeds) {
  WriteText(dir_ / "d.bytes", MusicFile({{"1", "first"}, {"2", "gate"}, {"1", "second"}}, 3));
  const Result r = Run({"dump", (dir_ / "d.bytes").string(), "--table", "MusicData"});
  EXPECT_EQ(r.code, 0);
  const Json dump = Json::parse(r.out);
  EXPECT_EQ(dump["keys"], Json::parse(R"(["1","2","1"])"));
  ASSERT_EQ(dump["data"].size(), 2u);
  // ordered_json keeps members in the order they were written, so this checks the order of the
  // output too.
  EXPECT_EQ(dump["data"].begin().key(), "1");
  EXPECT_EQ(dump["data"]["1"]["Name"], "first");
  EXPECT_NE(r.err.find("error when loading table : MusicData, colName : 1\n"), std::string::npos) << r.err;
}

TEST_F(TablesToolTest, DumpOfACutFileShowsTheRowsBeforeTheCutAndFails) {
  std::string file = MusicFile({{"1", "bgm"}, {"2", "gate"}}, 2);
  // Three bytes off the end reach only into row 2, so row 1 is still whole and must be dumped.
  file.resize(file.size() - 3);
  WriteText(dir_ / "d.bytes", file);
  const Result r = Run({"dump", (dir_ / "d.bytes").string(), "--table", "MusicData"});
  EXPECT_EQ(r.code, 1);
  // The output must still be complete JSON although the exit code is 1.
  EXPECT_EQ(Json::parse(r.out)["keys"], Json::parse(R"(["1"])"));
  EXPECT_NE(r.err.find("row 2 of 2 cut off"), std::string::npos) << r.err;
}

TEST_F(TablesToolTest, CommandLine) {
  // A valid table without rows, so that the cases failing on it do so because of their arguments
  // and not its content.
  WriteText(dir_ / "d.bytes", MusicFile({}, 0));
  const std::string file = (dir_ / "d.bytes").string();
  const struct {
    const char* name;
    std::vector<std::string> args;
    int code;
  } cases[] = {
      {"help", {"--help"}, 0},
      {"no arguments", {}, 2},
      {"unknown command", {"show", file, "--table", "MusicData"}, 2},
      {"unknown table", {"dump", file, "--table", "Music"}, 2},
      {"missing table", {"dump", file}, 2},
      {"table without name", {"dump", file, "--table"}, 2},
      {"unknown option", {"dump", file, "--table", "MusicData", "--fast"}, 2},
      {"two files to dump", {"dump", file, file, "--table", "MusicData"}, 2},
      {"export without output", {"export", file, "--table", "MusicData"}, 2},
      {"missing file", {"dump", file + ".none", "--table", "MusicData"}, 2},
      {"directory", {"dump", dir_.string(), "--table", "MusicData"}, 2},
      {"missing source", {"export", file + ".csv", file + ".out", "--table", "MusicData"}, 2},
      {"empty table dumps", {"dump", file, "--table", "MusicData"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Result r = Run(c.args);
    EXPECT_EQ(r.code, c.code) << r.err;
    // With code 2 the reason goes to the error stream and standard output stays empty, so a script
    // reading the output never takes a message for JSON.
    if (c.code == 2) {
      EXPECT_NE(r.err, "");
      EXPECT_EQ(r.out, "");
    }
  }
  // Help that was asked for goes to standard output, not to the error stream.
  EXPECT_NE(Run({"--help"}).out.find("charmwalk-tables export SRC.csv OUT.bytes --table NAME"), std::string::npos);
  // Without rows both members are still there, empty, so readers need not test for them.
  EXPECT_EQ(Json::parse(Run({"dump", file, "--table", "MusicData"}).out), Json::parse(R"({"keys":[],"data":{}})"));
}

}  // namespace
