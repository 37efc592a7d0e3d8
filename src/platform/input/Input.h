// Input: the pointer, touches and keys as the game reads them each frame. The window backend
// and the headless driver both feed it through Inject*, and tests do the same; events queued
// during a frame take effect at the start of the next one.
//
// The primary pointer (button 0) is the mouse's left button or the first finger down, until it
// lifts; a finger that lands while another is down is one more touch, not a new press. A mouse
// press counts as one touch too, so a game reads one finger on a desktop.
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
  // Fingers by the caller's id (any whole number, unique while the finger is down).
  static void InjectTouchDown(int fingerId, Vector2 position);
  static void InjectTouchMove(int fingerId, Vector2 position);
  static void InjectTouchUp(int fingerId, Vector2 position);

  // Engine side: applies the queued events; called once at the start of each frame.
  static void BeginFrame();
  static void Reset();

 private:
  struct Event {
    enum class Kind { Move, Down, Up, KeyDown, KeyUp, TouchDown, TouchMove, TouchUp } kind;
    Vector2 position;
    int button;  // the finger's id for touch events
    Key key;
  };
  struct TouchSlot {
    Touch touch;
    bool fromMouse = false;  // the mouse's left button standing in for a finger
  };
  struct State {
    Vector2 mouse{0, 0};
    bool held[3] = {false, false, false};
    bool down[3] = {false, false, false};
    bool up[3] = {false, false, false};
    std::vector<TouchSlot> touches;
    bool primaryIsFinger = false;  // button 0 is held by a finger ...
    int primaryFinger = 0;         // ... with this id
    std::vector<Key> keysHeld, keysDown, keysUp;
    std::vector<Event> queue;
  };
  static State state_;
  static TouchSlot* FindTouch(bool fromMouse, int fingerId);
  static void MoveTouch(TouchSlot& slot, Vector2 position);
  static void Apply(const Event& e);
};

inline Input::State Input::state_{};

}  // namespace engine
