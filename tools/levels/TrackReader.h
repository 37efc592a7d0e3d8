// TrackReader: a track file's text into the Track model, or every fault of the file as
// "FILE:LINE: ENTRY: WHAT" (docs/levels.md lists the rules). It refuses what the game could not
// play as written: an entry it does not know, a number that is no plain number, a divide gate
// of 0, a gap its planks cannot span, a high road whose followers leave a column half built,
// two things on one spot, a thing off the road, before the start area or beyond the finish.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Themes.h"
#include "Track.h"

namespace cw::levels {

class TrackReader {
 public:
  static constexpr size_t kMaxErrors = 50;     // the rest are counted in one last line
  static constexpr size_t kMaxEntries = 2000;  // a level holds a few dozen
  static constexpr int kMaxFollowers = 99;

  // Reads text as the file named file (its name gives the scene's). themes: the known themes;
  // null takes any theme name. False when there were faults: Errors() lists them by line.
  bool Read(std::string_view text, const std::string& file, const Themes* themes);
  const Track& Result() const { return track_; }
  const std::vector<std::string>& Errors() const { return errors_; }

  // A name a track may give its level scene: a name (TrackText::IsName) other than the package's
  // own files' in Scenes (BuildList, and Start, the start-up scene), in any case.
  static bool IsLevelName(std::string_view name);

  // Where the game lays a gap's last plank, along the road from the gap's trigger, for a gap of
  // length planked by followers (PlayerController::OnBridage).
  static double LastPlank(int followers, double length);

 private:
  Track track_;
  std::vector<std::string> errors_;
};

}  // namespace cw::levels
