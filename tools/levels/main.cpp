// charmwalk-levels: the designer's tracks (docs/levels.md).
//   charmwalk-levels build TRACK... [--out DIR] [--themes FILE] [--base SCENE] [--resources DIR]
//   charmwalk-levels check [--package DIR] [--jobs N] [--verbose] [TRACK|LEVEL|SCENE.json...]
//   charmwalk-levels map TRACK OUT.png [--themes FILE] [--font FILE]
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
};

const Command kCommands[] = {
    {"build", cw::levels::BuildCommand, "build TRACK... [--out DIR] [--themes FILE] [--base SCENE] [--resources DIR]"},
    {"check", cw::levels::LevelCheckCommand::Run, cw::levels::LevelCheckCommand::kUsage},
    {"map", cw::levels::MapCommand, "map TRACK OUT.png [--themes FILE] [--font FILE]"},
};

int Usage() {
  std::fprintf(stderr, "usage:\n");
  for (const Command& c : kCommands) std::fprintf(stderr, "  charmwalk-levels %s\n", c.usage);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::signal(SIGXFSZ, SIG_IGN);  // a write past a file-size limit fails and says so
  if (argc < 2) return Usage();
  const std::vector<std::string> args(argv + 2, argv + argc);
  for (const Command& c : kCommands)
    if (std::strcmp(argv[1], c.name) == 0) return c.run(args);
  std::fprintf(stderr, "charmwalk-levels: unknown command \"%s\"\n", argv[1]);
  return Usage();
}
