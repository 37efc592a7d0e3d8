// The outside inputs a careless or hostile designer, distributor or player hands the programs,
// run as they would run them: each case gives one clear line and a clean exit (or plays on), and
// never a crash, a hang, a sanitizer report or a Java crash file. One table per kind of input.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/RunProgram.h"
#include "support/TestEngine.h"

namespace {

namespace fs = std::filesystem;
using cw::test::ProgramOutput;
using cw::test::RunShell;

const std::string kBin = CHARMWALK_BIN_DIR;
// The source tree supplies the fixtures and the base scene; the cases only read from it.
const std::string kSource = CHARMWALK_SOURCE_DIR;
const fs::path kPackage = CHARMWALK_PACKAGE_DIR;
const std::string kThemes = kSource + "/tests/fixtures/tracks/themes.txt";
const std::string kTrack = "theme meadow\nfinish 60\nrow 1\n";

// Makes the parent folders first, so a case can name data/ or pkg/Scenes/ straight away. An
// existing file is overwritten, and a link is written through to its target, so a packaged file
// has to be copied by Overlay before it is changed.
void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// A file that cannot be opened reads as an empty string, so a comparison with the expected text
// fails instead of throwing.
std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The cases fill these fields by position, so a new field belongs at the end with a default, as
// after has.
struct Case {
  std::string name;
  // May be left empty when the command line alone is the input.
  std::function<void(const fs::path& dir)> make;  // lays out the input in the case's folder
  std::string command;                            // "DIR" stands for the case's folder
  // For commands joined by && this is the code of the first that fails: a refused prefs set gives
  // its own 2, and the prefs list after it does not run.
  int code;                                       // the exit code
  std::vector<std::string> says;                  // fragments of the output, "DIR" as above
  std::function<void(const fs::path& dir)> after = {};  // what must hold of the files after
};

// With a case folder of /tmp/x, "DIR/data/prefs.db" becomes "/tmp/x/data/prefs.db". Commands and
// expected fragments both pass through here, so a message can be checked with its full path.
std::string WithDir(std::string text, const fs::path& dir) {
  for (size_t at; (at = text.find("DIR")) != std::string::npos;) text.replace(at, 3, dir.string());
  return text;
}

// Each case in a folder of its own, run from there so that a crash file would be left in it.
void RunCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    // The checks in this loop are EXPECTs, so a failing case is reported under its name and the
    // later ones still run.
    SCOPED_TRACE(c.name);
    cw::test::TempDir dir;
    if (c.make) c.make(dir.path());
    // The parentheses keep a compound command together behind the cd, so that none of its parts
    // runs in another folder and the exit code is that of the whole command.
    const ProgramOutput out = RunShell("cd " + dir.path().string() + " && (" + WithDir(c.command, dir.path()) + ")");
    EXPECT_EQ(out.code, c.code) << out.text;
    // Each fragment may stand anywhere in the output; their order is not checked.
    for (const std::string& fragment : c.says)
      EXPECT_NE(out.text.find(WithDir(fragment, dir.path())), std::string::npos) << fragment << "\n" << out.text;
    // Checked apart from the exit code, since a sanitizer can print a report and let the program
    // go on to the code the case expects.
    EXPECT_EQ(out.text.find("Sanitizer"), std::string::npos) << out.text;
    // A crashing HotSpot JVM leaves an hs_err_pid file in its working directory, which is why the
    // command starts with a cd. A result of 0 from rfind at position 0 means the name starts with
    // that prefix.
    for (const auto& entry : fs::directory_iterator(dir.path()))
      EXPECT_NE(entry.path().filename().string().rfind("hs_err", 0), 0u) << entry.path();
    // Runs while the temporary folder still exists; it is removed as dir goes out of scope.
    if (c.after) c.after(dir.path());
  }
}

// The package as a folder of links to the build's, with the named files copied in to be changed:
// each folder on their way is made a real folder of links.
fs::path Overlay(const fs::path& dir, const std::vector<std::string>& files) {
  const fs::path root = dir / "package";
  // Starts as one link to the whole package; only the folders on the way to a named file are
  // opened up below.
  fs::create_directory_symlink(kPackage, root);
  for (const std::string& file : files) {
    fs::path at = root;
    const fs::path rel(file);
    // For Scenes/Level1.json, the pass at the root makes package a real folder, the pass at Scenes
    // does the same one level down, and the loop ends with at on the link to Level1.json itself.
    for (auto part = rel.begin(); part != rel.end(); ++part) {
      const fs::path original = fs::read_symlink(at).empty() ? at : fs::read_symlink(at);
      if (fs::is_symlink(at)) {
        // Removing a link leaves the folder it points to as it was, so the build's package is
        // untouched. The link must go before a folder can take its name.
        fs::remove(at);
        fs::create_directory(at);
        for (const auto& entry : fs::directory_iterator(original)) fs::create_symlink(entry.path(), at / entry.path().filename());
      }
      at /= *part;
    }
    // The target is read before the link is removed, since nothing else here remembers it. The
    // copy that takes its place can be changed without reaching the build's file.
    const fs::path target = fs::read_symlink(at);
    fs::remove(at);
    fs::copy_file(target, at);
  }
  return root;
}

// The data folder lies inside the case's own folder, so preferences and device id start out as the
// case lays them and go away with it.
const std::string kGame = kBin + "/charmwalk --headless --mute --data-dir DIR/data";
const std::string kLevels = kBin + "/charmwalk-levels";
const std::string kBase = " --base " + kSource + "/assets/templates/Track/Base.json";
// Already names the packaged base scene. A case that appends a second --base expects messages
// about that later file, so the last one given has to win.
const std::string kBuild = kLevels + " build DIR/Level9.track --out DIR/pkg/Scenes --themes " + kThemes + kBase;

TEST(OutsideInputProbe, TheLevelsToolReadsItsBaseSceneAsTheGameDoes) {
  // The returned function holds its own copy of the text, as it runs only later, inside RunCases.
  // The track it writes is sound, which leaves the base scene as the one thing to complain of.
  auto base = [](const std::string& text) {
    return [text](const fs::path& dir) {
      Write(dir / "Level9.track", kTrack);
      Write(dir / "base.json", text);
    };
  };
  // 300000 nested arrays would exhaust the stack of a parser that recurses without a limit; the
  // tool is expected to stop at 256 levels and say so.
  const std::string deep = std::string(300000, '[') + std::string(300000, ']');
  // The same kind of fault ends build with code 1 and check with code 2. The messages give the
  // place as a JSON pointer, so /objects/0/components/0/fields is the first component of the first
  // object.
  RunCases({
      {"objects a number", base(R"({"name": "B", "objects": 5})"), kBuild + " --base DIR/base.json", 1,
       {"DIR/base.json: /objects: expected an array of object entries, got a number"}},
      {"objects an object", base(R"({"name": "B", "objects": {"Light": {}}})"), kBuild + " --base DIR/base.json", 1,
       {"DIR/base.json: /objects: expected an array of object entries, got an object"}},
      {"nested 300000 deep", base(R"({"name": "B", "objects": [)" + deep + "]}"), kBuild + " --base DIR/base.json", 1,
       {"DIR/base.json: nested deeper than 256 levels at byte"}},
      {"a component's fields a number, checked",
       base(R"({"name": "B", "objects": [{"name": "Directional Light", "components": [{"type": "Light", "fields": 3}]}]})"),
       kLevels + " check DIR/Level9.track --themes " + kThemes + " --base DIR/base.json", 2,
       {"DIR/base.json: /objects/0/components/0/fields: expected an object of fields, got a number"}},
  });
}

TEST(OutsideInputProbe, CountsSizesAndDimensionsHaveCeilings) {
  // A count too large inside a scene is reported and the game still runs its frames and exits with
  // 0; a number too large on the command line stops it with 2.
  RunCases({
      {"a road of 3,000,000 samples",
       [](const fs::path& dir) {
         // Has to come before the Write below, which would otherwise follow the link and change
         // the build's own Level1.json.
         const fs::path pkg = Overlay(dir, {"Scenes/Level1.json"});
         std::string text = Read(pkg / "Scenes/Level1.json");
         const size_t at = text.find("\"NodeCount\":");  // packaged scenes may be minified
         ASSERT_NE(at, std::string::npos);
         // Replaces the key and its number up to the next comma, brace or line end, so
         // "NodeCount":400, becomes "NodeCount": 3000000, and what follows stays valid JSON.
         text.replace(at, text.find_first_of(",}\n", at) - at, "\"NodeCount\": 3000000");
         Write(pkg / "Scenes/Level1.json", text);
       },
       kGame + " --frames 30 --package DIR/package", 0,
       {"fields/NodeCount: expected an integer from 0 to 20000 (the most the game takes), got 3000000"}},
      {"--levels 71583", {}, kGame + " --autoplay --levels 71583", 2, {"charmwalk: --levels is at most 10000, not 71583"}},
      {"--windowed 100000x100000", {}, kBin + "/charmwalk --windowed 100000x100000", 2,
       {"--windowed is at most 16384 pixels a side"}},
  });
}

TEST(OutsideInputProbe, BigInputsAreRefusedByTheirSize) {
  auto sparse = [](const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file).close();
    // Growing the file by resizing stores no data, so 3 GB costs almost no disk where sparse files
    // are supported. The 64-bit type matters: 3 << 30 is 3221225472, more than a 32-bit int holds,
    // and the size the message must show.
    fs::resize_file(file, std::uintmax_t{3} << 30);
  };
  // An oversized settings file or device id does not stop the game, while an oversized track fails
  // the build. The ulimit case sets its limit in a subshell, so it binds that run alone.
  RunCases({
      {"3 GB sparse settings and device id",
       [&](const fs::path& dir) {
         sparse(dir / "data/charmwalk.settings.json");
         sparse(dir / "data/device-id");
       },
       kGame + " --frames 3", 0,
       {"Settings: DIR/data/charmwalk.settings.json: larger than 1 MB (3221225472 bytes); no settings read from it",
        "SystemInfo: DIR/data/device-id holds no device id; a new one replaces it"},
       [](const fs::path& dir) { EXPECT_EQ(fs::file_size(dir / "data/device-id"), 33u); }},
      {"a 60 MB track",
       [](const fs::path& dir) {
         std::ofstream out(dir / "Level9.track", std::ios::binary);
         // One block of 1048576 line ends, written 60 times, gives the 62914560 bytes named in the
         // message.
         const std::string line(1 << 20, '\n');
         for (int i = 0; i < 60; ++i) out << line;
       },
       kBuild, 1, {"DIR/Level9.track: larger than 1 MB (62914560 bytes)"}},
      {"a file-size limit of 1 KB", {}, "(ulimit -f 1; exec " + kGame + " --frames 30)", 0,
       {"prefs: cannot open store DIR/data/prefs.db: disk I/O error (a file-size limit of "}},
  });
}

TEST(OutsideInputProbe, NamesThatBecomePathsAreChecked) {
  // Also lays out a build list where the tool writes its scenes, because a track named BuildList
  // would put its scene in that very file.
  auto track = [](const std::string& name, const std::string& text = kTrack) {
    return [name, text](const fs::path& dir) {
      Write(dir / (name + ".track"), text);
      Write(dir / "pkg/Scenes/BuildList.json", R"({"scenes": ["Start", "Level1"]})");
    };
  };
  // Compares the whole text, so even a build list rewritten with the same scenes in another layout
  // would fail.
  auto buildListKept = [](const fs::path& dir) {
    EXPECT_EQ(Read(dir / "pkg/Scenes/BuildList.json"), R"({"scenes": ["Start", "Level1"]})");
  };
  // Leaves the track's path off, since each case here needs a track of another name than the
  // Level9 in kBuild.
  const std::string build = kLevels + " build --out DIR/pkg/Scenes --themes " + kThemes + kBase + " ";
  RunCases({
      {"a track named BuildList", track("BuildList"), build + "DIR/BuildList.track", 1,
       {"DIR/BuildList.track:1: file: the scene takes its name from the file's, and \"BuildList\" is the package's own"},
       buildListKept},
      {"a faulty track named BuildList", track("BuildList", kTrack + "gate 30 /0 +3\n"), build + "DIR/BuildList.track", 1,
       {"DIR/BuildList.track:4: gate 30 /0 +3: a divide gate of 0"}, buildListKept},
      {"a track named Start", track("Start"), build + "DIR/Start.track", 1, {"\"Start\" is the package's own"},
       [](const fs::path& dir) { EXPECT_FALSE(fs::exists(dir / "pkg/Scenes/Start.json")); }},
      {"a theme named ..",
       [](const fs::path& dir) {
         // Both the track and the themes file use the name "..", so the theme is found and its
         // name is all that is left to refuse.
         Write(dir / "Level9.track", "theme ..\nfinish 60\nrow 1\n");
         std::string themes = Read(kThemes);
         // 12 is the length of "theme meadow". Should the fixture lose that line, find returns
         // npos and replace throws, so the case cannot pass by accident.
         themes.replace(themes.find("theme meadow"), 12, "theme ..");
         Write(dir / "themes.txt", themes);
       },
       kLevels + " build DIR/Level9.track --out DIR/pkg/Scenes --themes DIR/themes.txt" + kBase, 1,
       {"theme ..: a theme's name is letters, digits and _"},
       [](const fs::path& dir) { EXPECT_FALSE(fs::exists(dir / "pkg/Resources")); }},
      {"a build list naming a scene outside the package",
       [](const fs::path& dir) {
         const fs::path pkg = Overlay(dir, {"Scenes/BuildList.json"});
         Write(pkg / "Scenes/BuildList.json", R"({"scenes": ["Start", "../../outside"]})");
       },
       kGame + " --frames 3 --package DIR/package", 1,
       {"BuildList.json: /scenes/1: expected a scene name (letters, digits and _, not BuildList), got \"../../outside\""}},
  });
}

// A store whose table is of another form, made as another program would have made it.
std::function<void(const fs::path&)> Store(const std::string& sql) {
  // Returns the function that makes the store, so that it fits a case's make; the SQL is copied
  // into it.
  return [sql](const fs::path& dir) {
    // SQLite creates a database file but not the folder it belongs in.
    fs::create_directories(dir / "data");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "data/prefs.db").c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    // Closed before the program starts, so the test's own connection holds no lock on the store.
    sqlite3_close(db);
  };
}

TEST(OutsideInputProbe, TheDataFolderLosesNothing) {
  const std::string prefs = kBin + "/charmwalk prefs list --data-dir DIR/data";
  // Stored with level first, while the expected listings have coinCount first, so they also show
  // that the output is sorted by key. The t at position 12, right after "INSERT INTO ", is swapped
  // for prefs where the table has that name.
  const std::string rows = "INSERT INTO t VALUES ('level', 'int', 8), ('coinCount', 'string', '1065');";
  // Used where the rows can still be read: the store must be used where it is, with no file left
  // that has corrupt in its name.
  auto nothingAside = [](const fs::path& dir) {
    for (const auto& entry : fs::directory_iterator(dir / "data"))
      EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << entry.path();
  };
  RunCases({
      {"a device id that is a link",
       [](const fs::path& dir) {
         Write(dir / "precious", "precious\n");
         fs::create_directories(dir / "data");
         fs::create_symlink(dir / "precious", dir / "data/device-id");
       },
       kGame + " --frames 3", 0, {"SystemInfo: DIR/data/device-id holds no device id; a new one replaces it"},
       [](const fs::path& dir) {
         // Replacing the device id must replace the link itself, leaving the file it pointed to as
         // it was.
         EXPECT_EQ(Read(dir / "precious"), "precious\n");
         EXPECT_FALSE(fs::is_symlink(dir / "data/device-id"));
       }},
      {"a store that is a link",
       [](const fs::path& dir) {
         Write(dir / "precious", "precious\n");
         fs::create_directories(dir / "data");
         fs::create_symlink(dir / "precious", dir / "data/prefs.db");
       },
       kGame + " --frames 3", 0, {"prefs.db is a symbolic link, which the game does not write through"},
       [](const fs::path& dir) { EXPECT_EQ(Read(dir / "precious"), "precious\n"); }},
      {"a store with no primary key",
       Store("CREATE TABLE prefs (key TEXT, type TEXT, value);" + std::string(rows).replace(12, 1, "prefs")), prefs, 0,
       {"its rows are kept in the form this game writes", "coinCount\tstring\t1065\nlevel\tint\t8\n"}, nothingAside},
      {"a store whose prefs is a view",
       Store("CREATE TABLE t (key TEXT, type TEXT, value);" + rows + "CREATE VIEW prefs AS SELECT * FROM t;"), prefs, 0,
       {"coinCount\tstring\t1065\nlevel\tint\t8\n"}, nothingAside},
      {"a store whose rows cannot be read", Store("CREATE TABLE prefs (name TEXT, v);"), prefs, 0,
       {"is damaged (not a preference store: its rows cannot be read: no such column: key); moved it aside"}},
      {"a folder where the store's log belongs",
       [](const fs::path& dir) {
         // Store only returns a function; the trailing (dir) runs it at once, so the folder can be
         // added beside a finished store.
         Store("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);"
               "INSERT INTO prefs VALUES ('level', 'int', 3);")(dir);
         // SQLite keeps its write-ahead log under this name, and a folder there stops it from
         // making one. The rows must still be listed.
         fs::create_directory(dir / "data/prefs.db-wal");
       },
       prefs, 0, {"cannot be written (prefs.db-wal is a folder, not a file)", "level\tint\t3\n"}},
      {"prefs set level 8 --float",
       Store("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);"
             "INSERT INTO prefs VALUES ('level', 'int', 3);"),
       kBin + "/charmwalk prefs set level 8 --float --data-dir DIR/data && " + prefs, 2,
       {"prefs: the game reads \"level\" as an int; as a float it would read as absent"}},
  });
}

TEST(OutsideInputProbe, ALockedStoreSaysSoAndDoesNotStall) {
  cw::test::TempDir dir;
  const std::string data = (dir / "data").string();
  // Creates the store and gives it the value that is checked again at the end.
  ASSERT_EQ(RunShell(kBin + "/charmwalk prefs set level 8 --data-dir " + data).code, 0);
  sqlite3* lock = nullptr;
  ASSERT_EQ(sqlite3_open((dir / "data/prefs.db").c_str(), &lock), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock at once, and the transaction is left open, so both
  // programs below find the store locked against writing.
  ASSERT_EQ(sqlite3_exec(lock, "BEGIN IMMEDIATE; INSERT OR REPLACE INTO prefs VALUES ('held', 'int', 1);", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  const ProgramOutput set = RunShell(kBin + "/charmwalk prefs set coinCount 5 --data-dir " + data);
  EXPECT_EQ(set.code, 1) << set.text;
  EXPECT_NE(set.text.find("it is locked by another program"), std::string::npos) << set.text;
  EXPECT_NE(set.text.find("did not take the write (see above); nothing changed"), std::string::npos) << set.text;
  // The command fails with 1 because its one write was refused, but the game has to play on and
  // exit with 0.
  const ProgramOutput game = RunShell(kBin + "/charmwalk --headless --mute --frames 30 --data-dir " + data);
  EXPECT_EQ(game.code, 0) << game.text;
  EXPECT_NE(game.text.find("prefs: store " + data + "/prefs.db: it is locked by another program; what the game saves is kept"),
            std::string::npos)
      << game.text;
  // A lock held by another program passes, so it must not be reported as a store that cannot be
  // written at all.
  EXPECT_EQ(game.text.find("read-only"), std::string::npos) << game.text;
  // Drops the 'held' row and frees the lock before the last read.
  sqlite3_exec(lock, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(lock);
  // Nothing the lock held back was written over what was stored.
  EXPECT_EQ(RunShell(kBin + "/charmwalk prefs get level --data-dir " + data).text, "8\n");
}

TEST(OutsideInputProbe, AReferenceByNumberStaysWithinItsFile) {
  RunCases({
      {"Level8's finish row named by a live id",
       [](const fs::path& dir) {
         const fs::path pkg = Overlay(dir, {"Scenes/Level8.json"});
         std::string text = Read(pkg / "Scenes/Level8.json");
         const size_t at = text.find("\"EndEndTr\":");  // packaged scenes may be minified
         ASSERT_NE(at, std::string::npos);
         // Replaces the key and its value through the first closing brace, which the + 1 takes in.
         // This holds only while the value is an object with no other object inside it.
         text.replace(at, text.find('}', at) + 1 - at, "\"EndEndTr\": {\"id\": 1}");
         Write(pkg / "Scenes/Level8.json", text);
       },
       kGame + " --frames 30 --level 8 --package DIR/package", 0,
       {"fields/EndEndTr: expected an object this file made with instance id 1"}},
  });
}

}  // namespace
