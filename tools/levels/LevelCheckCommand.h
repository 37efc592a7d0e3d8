// LevelCheckCommand: `charmwalk-levels check [--package DIR] [--jobs N] [--verbose] [LEVEL...]`.
// A LEVEL is a scene of the package's build list (its name, Level3, or its build index), or a
// scene file (NAME.json) checked as if it were in the build list; none: every level of the list.
// The levels are shared among N worker processes (default 2), each checking its own one after
// another; the report comes in the list's order whatever the workers' pace. Exit code: 0 when
// every level is sound, 1 when one fails, 2 for bad arguments.
#pragma once

#include <string>
#include <vector>

namespace cw::levels {

class LevelCheckCommand {
 public:
  static constexpr const char* kUsage =
      "check [--package DIR] [--jobs N] [--verbose] [LEVEL|SCENE.json...]";
  // args: what follows "check"; argv0: the tool's own path (the package lies beside it).
  static int Run(const std::vector<std::string>& args, const char* argv0);
};

}  // namespace cw::levels
