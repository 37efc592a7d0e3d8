// TrackErrorBanner: a track's build messages shown over the game (charmwalk --track --watch), in
// the game's own text, on a shade that covers the screen and takes the taps, so the level behind
// it, built from an earlier save, is not played by mistake. It lives until the game restarts on
// the next good build; a second failed save replaces the messages.
#pragma once

#include <string>

#include "platform/object/ObjectRef.h"

namespace engine {
class Text;
}

namespace cw {

class TrackErrorBanner {
 public:
  static constexpr const char* kObjectName = "TrackErrors";
  // Shows (or replaces) the messages of the track file named `file`.
  void Show(const std::string& file, const std::string& messages);
  // The text shown now; empty when the banner is not up.
  std::string text() const;

 private:
  engine::ObjectRef<engine::Text> text_;
};

}  // namespace cw
