// Input: the pointer, touches and keys as the game reads them each frame. The window backend
// and the headless driver both feed it through Inject*, and tests do the same; events queued
// during a frame take effect at the start of the next one.
#pragma once

#include <string>
#include <vector>

#include "platform/math/MathUtil.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position{0, 0};
  Vector2 deltaPosition{0, 0};
  TouchPhase phase = TouchPhase::Began;
};

enum class Key { None, Escape, F12, Space, Return, Left, Right, Up, Down };

class Input {
 public:
  // The primary pointer: the mouse, or the first finger.
  static Vector2 mousePosition() { return state_.mouse; }
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static int touchCount() { return static_cast<int>(state_.touches.size()); }
  static Touch GetTouch(int index);
  static bool GetKey(Key key);
  static bool GetKeyDown(Key key);
  static bool GetKeyUp(Key key);

  // Injection: screen pixels, origin bottom-left. Button 0 is the primary pointer.
  static void InjectPointerMove(Vector2 position);
  static void InjectPointerDown(Vector2 position, int button = 0);
  static void InjectPointerUp(Vector2 position, int button = 0);
  static void InjectKey(Key key, bool down);

  // Engine side: applies the queued events; called once at the start of each frame.
  static void BeginFrame();
  static void Reset();

 private:
  struct Event {
    enum class Kind { Move, Down, Up, KeyDown, KeyUp } kind;
    Vector2 position;
    int button;
    Key key;
  };
  struct State {
    Vector2 mouse{0, 0};
    bool held[3] = {false, false, false};
    bool down[3] = {false, false, false};
    bool up[3] = {false, false, false};
    std::vector<Touch> touches;
    std::vector<Key> keysHeld, keysDown, keysUp;
    std::vector<Event> queue;
  };
  static State state_;
};

inline Input::State Input::state_{};

}  // namespace engine
