#include "platform/input/Input.h"

#include <algorithm>

namespace engine {

namespace {
bool ValidButton(int b) { return b >= 0 && b < 3; }
}  // namespace

bool Input::GetMouseButton(int b) { return ValidButton(b) && state_.held[b]; }
bool Input::GetMouseButtonDown(int b) { return ValidButton(b) && state_.down[b]; }
bool Input::GetMouseButtonUp(int b) { return ValidButton(b) && state_.up[b]; }

Touch Input::GetTouch(int index) {
  if (index < 0 || index >= touchCount()) return {};
  return state_.touches[index];
}

namespace {
bool Holds(const std::vector<Key>& keys, Key key) { return std::find(keys.begin(), keys.end(), key) != keys.end(); }
}  // namespace

bool Input::GetKey(Key key) { return Holds(state_.keysHeld, key); }
bool Input::GetKeyDown(Key key) { return Holds(state_.keysDown, key); }
bool Input::GetKeyUp(Key key) { return Holds(state_.keysUp, key); }

void Input::InjectPointerMove(Vector2 p) { state_.queue.push_back({Event::Kind::Move, p, 0, Key::None}); }
void Input::InjectPointerDown(Vector2 p, int b) { state_.queue.push_back({Event::Kind::Down, p, b, Key::None}); }
void Input::InjectPointerUp(Vector2 p, int b) { state_.queue.push_back({Event::Kind::Up, p, b, Key::None}); }
void Input::InjectKey(Key key, bool down) {
  state_.queue.push_back({down ? Event::Kind::KeyDown : Event::Kind::KeyUp, {}, 0, key});
}

void Input::BeginFrame() {
  for (int b = 0; b < 3; ++b) state_.down[b] = state_.up[b] = false;
  state_.keysDown.clear();
  state_.keysUp.clear();
  // Touches that ended last frame are gone; the rest are stationary until they move.
  std::erase_if(state_.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (Touch& t : state_.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {0, 0};
  }
  for (const Event& e : state_.queue) {
    switch (e.kind) {
      case Event::Kind::Move:
        if (!state_.touches.empty()) {
          Touch& t = state_.touches.front();
          t.deltaPosition += e.position - t.position;
          t.position = e.position;
          if (t.phase == TouchPhase::Stationary) t.phase = TouchPhase::Moved;
        }
        state_.mouse = e.position;
        break;
      case Event::Kind::Down:
        if (!ValidButton(e.button)) break;
        state_.mouse = e.position;
        state_.held[e.button] = true;
        state_.down[e.button] = true;
        if (e.button == 0) state_.touches.assign(1, Touch{0, e.position, {0, 0}, TouchPhase::Began});
        break;
      case Event::Kind::Up:
        if (!ValidButton(e.button)) break;
        state_.mouse = e.position;
        state_.held[e.button] = false;
        state_.up[e.button] = true;
        if (e.button == 0 && !state_.touches.empty()) {
          state_.touches.front().position = e.position;
          state_.touches.front().phase = TouchPhase::Ended;
        }
        break;
      case Event::Kind::KeyDown:
        if (!GetKey(e.key)) state_.keysHeld.push_back(e.key);
        state_.keysDown.push_back(e.key);
        break;
      case Event::Kind::KeyUp:
        std::erase(state_.keysHeld, e.key);
        state_.keysUp.push_back(e.key);
        break;
    }
  }
  state_.queue.clear();
}

void Input::Reset() { state_ = State{}; }

}  // namespace engine
