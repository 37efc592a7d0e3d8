// LevelCheckCommand: `charmwalk-levels check [--package DIR] [--jobs N] [--themes FILE]
// [--base SCENE] [--verbose] [TRACK|LEVEL|SCENE.json...]`. A LEVEL is a scene of the package's
// build list (its name, Level3, or its build index); a TRACK (NAME.track) is built to its scene as
// `build` builds it (the same --themes and --base defaults) and a SCENE.json is taken as it is,
// both checked as if they were in the build list (in the place of a scene of the same name);
// none: every level of the list. The levels are shared among N worker processes (default 2),
// each checking its own one after another; the report comes in the list's order whatever the
// workers' pace. Exit code: 0 when every level is sound, 1 when one fails (or a track has
// faults, named on stderr as `build` names them), 2 for arguments it cannot use.
#pragma once

#include <string>
#include <vector>

namespace cw::levels {

class LevelCheckCommand {
 public:
  static constexpr const char* kUsage =
      "check [--package DIR] [--jobs N] [--themes FILE] [--base SCENE] [--verbose] [TRACK|LEVEL|SCENE.json...]";
  // args: what follows "check". The package lies beside the tool unless --package says.
  static int Run(const std::vector<std::string>& args);
};

}  // namespace cw::levels
