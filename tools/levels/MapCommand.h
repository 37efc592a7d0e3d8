// `charmwalk-levels map TRACK OUT.png [--themes FILE] [--font FILE]`: the track drawn from above
// (LevelMap). Exit 0 with the picture written, 1 with the reason on stderr.
#pragma once

#include <string>
#include <vector>

namespace cw::levels {

int MapCommand(const std::vector<std::string>& args);

}  // namespace cw::levels
