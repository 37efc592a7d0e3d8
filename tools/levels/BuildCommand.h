// `charmwalk-levels build`: each track file read and, when it has no fault, written as its level
// scene (OUT/NAME.json) with its theme's materials (RESOURCES/Themes/THEME/*.mat). Faults go to
// stderr, one a line; the exit code is 1 when any track had one. The themes and the base scene
// are the package's (beside the tool, or --package) unless --themes and --base say.
#pragma once

#include <string>
#include <vector>

namespace cw::levels {

inline constexpr const char* kBuildUsage =
    "build TRACK... [--out DIR] [--package DIR] [--themes FILE] [--base SCENE] [--resources DIR]";

int BuildCommand(const std::vector<std::string>& args);

}  // namespace cw::levels
