// charmwalk-levels: the designer's tracks (docs/levels.md).
//   charmwalk-levels build TRACK... [--out DIR] [--package DIR] [--themes FILE] [--base SCENE] [--resources DIR]
//   charmwalk-levels check [--package DIR] [--jobs N] [--verbose] [TRACK|LEVEL|SCENE.json...]
//   charmwalk-levels map TRACK OUT.png [--package DIR] [--themes FILE] [--font FILE]
//   charmwalk-levels help | --help, charmwalk-levels COMMAND --help
// Each subcommand is one row of the table below.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "BuildCommand.h"
#include "MapCommand.h"
#include "LevelCheckCommand.h"

namespace {

struct Command {
  const char* name;
  int (*run)(const std::vector<std::string>& args);
  const char* usage;
  const char* what;
};

const Command kCommands[] = {
    {"build", cw::levels::BuildCommand, cw::levels::kBuildUsage,
     "builds each track into its level scene (DIR/NAME.json) and its theme's materials"},
    {"check", cw::levels::LevelCheckCommand::Run, cw::levels::LevelCheckCommand::kUsage,
     "plays each level on the game: the best path, the bot's run and a hands-off run"},
    {"map", cw::levels::MapCommand, cw::levels::kMapUsage, "draws the track seen from above as a PNG"},
};

void PrintUsage(std::FILE* to) {
  std::fprintf(to, "usage:\n");
  for (const Command& c : kCommands) std::fprintf(to, "  charmwalk-levels %s\n", c.usage);
  std::fprintf(to, "  charmwalk-levels help | --help | COMMAND --help\n");
}

bool IsHelp(const char* word) {
  return std::strcmp(word, "--help") == 0 || std::strcmp(word, "-h") == 0 || std::strcmp(word, "help") == 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::signal(SIGXFSZ, SIG_IGN);  // a write past a file-size limit fails and says so
  if (argc < 2) {
    PrintUsage(stderr);
    return 1;
  }
  if (IsHelp(argv[1])) {
    PrintUsage(stdout);
    std::printf("\nThe themes and the base scene are the package's (beside the tool, or --package DIR).\n"
                "To play a track in the game: charmwalk --track FILE [--watch]\n");
    return 0;
  }
  const std::vector<std::string> args(argv + 2, argv + argc);
  for (const Command& c : kCommands) {
    if (std::strcmp(argv[1], c.name) != 0) continue;
    // `build --help` is help, wherever it stands; a file named so is spelled ./--help.
    for (const std::string& a : args)
      if (a == "--help" || a == "-h") {
        std::printf("usage: charmwalk-levels %s\n  %s\n", c.usage, c.what);
        return 0;
      }
    return c.run(args);
  }
  std::fprintf(stderr, "charmwalk-levels: unknown command \"%s\"\n", argv[1]);
  PrintUsage(stderr);
  return 1;
}
