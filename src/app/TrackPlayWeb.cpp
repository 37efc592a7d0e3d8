// The browser build has no track files to read nor the track library: --track is the desktop
// game's.
#include "app/TrackPlay.h"

namespace cw::levels {
class LevelCheckPackage {};
class TrackBuild {};
}  // namespace cw::levels

namespace cw {

TrackPlay::TrackPlay() = default;
TrackPlay::~TrackPlay() = default;

bool TrackPlay::Open(const std::filesystem::path&, const std::filesystem::path&, std::string& error) {
  error = "--track plays a track in the desktop game, not in the browser";
  return false;
}

bool TrackPlay::Build() { return false; }
TrackPlay::Change TrackPlay::Poll() { return Change::None; }
const std::filesystem::path& TrackPlay::packageDir() const { return gamePackage_; }

}  // namespace cw
