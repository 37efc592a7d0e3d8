/*
 * Converts SDL input events to drawable pixels with y up and passes them to Input. Mouse positions
 * are multiplied by the scale and finger positions by the whole size, both kept by SetSize, so
 * SetSize has to run after a resize before further events are fed. A finger holds its small id in
 * a map from its down event to its up event.
 */
#include "platform/window/SdlInputTranslator.h"

#include <SDL.h>

#include "platform/input/Input.h"

namespace engine {

namespace {

Key KeyOf(SDL_Keycode code) {
  switch (code) {
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_AC_BACK: return Key::Escape;  // Android's back button
    case SDLK_F12: return Key::F12;
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN: return Key::Return;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    default: return Key::None;
  }
}

}  // namespace

void SdlInputTranslator::SetSize(int drawableWidth, int drawableHeight, float scaleX, float scaleY) {
  // A zero or negative size or scale becomes 1, so a scale of 0 cannot put every mouse position on
  // one point.
  width_ = drawableWidth > 0 ? drawableWidth : 1;
  height_ = drawableHeight > 0 ? drawableHeight : 1;
  scaleX_ = scaleX > 0 ? scaleX : 1;
  scaleY_ = scaleY > 0 ? scaleY : 1;
}

// Returns the id a finger already holds, or -1 for an unknown finger when add is false. Otherwise
// it takes the lowest free id: with 0 and 1 down and 0 lifted, the next finger gets 0 while the
// other keeps 1.
int SdlInputTranslator::IdOf(std::int64_t sdlFinger, bool add) {
  if (auto it = fingers_.find(sdlFinger); it != fingers_.end()) return it->second;
  if (!add) return -1;
  auto taken = [this](int id) {
    for (const auto& [sdl, ours] : fingers_)
      if (ours == id) return true;
    return false;
  };
  int id = 0;
  while (taken(id)) ++id;
  fingers_[sdlFinger] = id;
  return id;
}

bool SdlInputTranslator::Feed(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;  // the finger itself comes as well
      // The flip comes after scaling: with height_ 960 and scale 2, a window y of 100 becomes 960
      // - 200 = 760.
      Input::InjectPointerMove({e.motion.x * scaleX_, height_ - e.motion.y * scaleY_});
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return true;
      // Left is 0, right is 1, and the middle and side buttons all share 2.
      const int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
      const Vector2 p{e.button.x * scaleX_, height_ - e.button.y * scaleY_};
      if (e.type == SDL_MOUSEBUTTONDOWN)
        Input::InjectPointerDown(p, button);
      else
        Input::InjectPointerUp(p, button);
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Fingers arrive normalised, y down.
      const Vector2 p{e.tfinger.x * width_, (1.0f - e.tfinger.y) * height_};
      const int id = IdOf(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (id < 0) return true;  // a finger we never saw go down
      if (e.type == SDL_FINGERDOWN) {
        Input::InjectTouchDown(id, p);
      } else if (e.type == SDL_FINGERMOTION) {
        Input::InjectTouchMove(id, p);
      } else {
        Input::InjectTouchUp(id, p);
        // Erased only after the up event has gone out under this id. Without the erase the id
        // would stay taken and fingersDown would keep counting the finger.
        fingers_.erase(e.tfinger.fingerId);
      }
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // SDL repeats the down event while a key is held; dropping the repeats keeps a held key from
      // looking like a series of presses.
      if (e.key.repeat) return true;
      const Key k = KeyOf(e.key.keysym.sym);
      if (k != Key::None) Input::InjectKey(k, e.type == SDL_KEYDOWN);
      return true;
    }
    default: return false;
  }
}

}  // namespace engine
