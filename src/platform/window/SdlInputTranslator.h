// SdlInputTranslator: turns SDL's pointer, finger and key events into Input's injected events, in
// screen pixels with the origin bottom-left. Fingers get small ids (the lowest free one, from 0)
// while they are down; the first finger down is the primary pointer (Input's rules). The mouse
// events SDL makes up from touches (which SDL_TOUCH_MOUSEID) are dropped, so a finger is never
// counted twice. Kept apart from Window so that it can be fed events without a window.
#pragma once

#include <cstdint>
#include <map>

union SDL_Event;

namespace engine {

class SdlInputTranslator {
 public:
  // The drawable size, and drawable pixels per window unit (mouse events come in window units,
  // finger events normalised to 0..1).
  void SetSize(int drawableWidth, int drawableHeight, float scaleX, float scaleY);
  // True when the event was an input event (fed to Input or deliberately dropped).
  bool Feed(const SDL_Event& e);
  int fingersDown() const { return static_cast<int>(fingers_.size()); }

 private:
  int IdOf(std::int64_t sdlFinger, bool add);

  int width_ = 1, height_ = 1;
  float scaleX_ = 1, scaleY_ = 1;
  std::map<std::int64_t, int> fingers_;  // SDL's finger id -> ours
};

}  // namespace engine
