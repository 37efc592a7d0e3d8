// charmwalk-levels: the level designer's tool, one subcommand a job.
//
//   charmwalk-levels check [--package DIR] [--jobs N] [LEVEL|SCENE.json...]
//
// Exit code: the subcommand's; 2 for an unknown one.
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "LevelCheckCommand.h"

namespace {

struct Subcommand {
  const char* name;
  const char* usage;
  int (*run)(const std::vector<std::string>& args, const char* argv0);
};

const Subcommand kSubcommands[] = {
    {"check", cw::levels::LevelCheckCommand::kUsage, &cw::levels::LevelCheckCommand::Run},
};

int Usage() {
  std::cerr << "usage:\n";
  for (const Subcommand& s : kSubcommands) std::cerr << "  charmwalk-levels " << s.usage << "\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  for (const Subcommand& s : kSubcommands)
    if (std::strcmp(argv[1], s.name) == 0) return s.run(std::vector<std::string>(argv + 2, argv + argc), argv[0]);
  std::cerr << "charmwalk-levels: unknown subcommand \"" << argv[1] << "\"\n";
  return Usage();
}
