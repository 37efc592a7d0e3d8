// `charmwalk-levels map TRACK OUT.png [--package DIR] [--themes FILE] [--font FILE]`: the track
// drawn from above (LevelMap), in the package's themes and font unless --themes and --font say.
// Exit 0 with the picture written, 1 with the reason on stderr.
#pragma once

#include <string>
#include <vector>

namespace cw::levels {

inline constexpr const char* kMapUsage = "map TRACK OUT.png [--package DIR] [--themes FILE] [--font FILE]";

int MapCommand(const std::vector<std::string>& args);

}  // namespace cw::levels
