/*
 * Collects input events in a queue and turns them into per-frame state. The Inject calls only
 * append; BeginFrame clears last frame's presses and releases, ages the touches and then runs the
 * queue in order through Apply. The getters read the result, so their answers hold still for the
 * whole frame. Mouse and fingers share button 0, and the state records which of them holds it.
 */
#include "platform/input/Input.h"

#include <algorithm>

namespace engine {

namespace {
// Guards the three-element button arrays: other numbers read as not pressed, and their events are
// dropped.
bool ValidButton(int b) { return b >= 0 && b < 3; }
}  // namespace

bool Input::GetMouseButton(int b) { return ValidButton(b) && state_.held[b]; }
bool Input::GetMouseButtonDown(int b) { return ValidButton(b) && state_.down[b]; }
bool Input::GetMouseButtonUp(int b) { return ValidButton(b) && state_.up[b]; }

Touch Input::GetTouch(int index) {
  // The fallback is a default Touch, whose phase is Began, so callers need touchCount to tell it
  // from a real one.
  if (index < 0 || index >= touchCount()) return {};
  return state_.touches[index].touch;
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
void Input::InjectTouchDown(int id, Vector2 p) { state_.queue.push_back({Event::Kind::TouchDown, p, id, Key::None}); }
void Input::InjectTouchMove(int id, Vector2 p) { state_.queue.push_back({Event::Kind::TouchMove, p, id, Key::None}); }
void Input::InjectTouchUp(int id, Vector2 p) { state_.queue.push_back({Event::Kind::TouchUp, p, id, Key::None}); }

// A touch still down (or lifted this frame) from this source.
Input::TouchSlot* Input::FindTouch(bool fromMouse, int fingerId) {
  // Ended slots stay listed until the next frame but no longer match, so a lift and a new press
  // within one frame give two touches. The mouse has one live slot at most, so its id is not
  // compared.
  for (TouchSlot& s : state_.touches) {
    if (s.fromMouse != fromMouse || s.touch.phase == TouchPhase::Ended || s.touch.phase == TouchPhase::Canceled) continue;
    if (fromMouse || s.touch.fingerId == fingerId) return &s;
  }
  return nullptr;
}

void Input::MoveTouch(TouchSlot& slot, Vector2 p) {
  Touch& t = slot.touch;
  // Adds up over the frame: moves from x 10 to 14 and then to 20 leave a delta of 10.
  t.deltaPosition += p - t.position;
  t.position = p;
  // A touch that began this frame stays Began even when it also moves, so the game still sees its
  // start.
  if (t.phase == TouchPhase::Stationary) t.phase = TouchPhase::Moved;
}

void Input::Apply(const Event& e) {
  State& s = state_;
  switch (e.kind) {
    case Event::Kind::Move:
      if (TouchSlot* t = FindTouch(true, 0)) MoveTouch(*t, e.position);
      if (!s.primaryIsFinger) s.mouse = e.position;
      break;
    case Event::Kind::Down:
      if (!ValidButton(e.button)) break;
      // A finger holds the primary pointer: the mouse's left button waits until it lifts.
      if (e.button == 0 && s.primaryIsFinger) break;
      s.mouse = e.position;
      s.held[e.button] = true;
      // Kept apart from held, so a press and release within one frame still show as down and up
      // although held ends false.
      s.down[e.button] = true;
      // The mouse's touch has finger id 0, which a real finger may have too; the true flag keeps
      // the two apart.
      if (e.button == 0 && !FindTouch(true, 0)) s.touches.push_back({Touch{0, e.position, {0, 0}, TouchPhase::Began}, true});
      break;
    case Event::Kind::Up:
      if (!ValidButton(e.button)) break;
      if (e.button == 0 && s.primaryIsFinger) break;
      s.mouse = e.position;
      s.held[e.button] = false;
      s.up[e.button] = true;
      if (e.button == 0) {
        if (TouchSlot* t = FindTouch(true, 0)) {
          t->touch.position = e.position;
          t->touch.phase = TouchPhase::Ended;
        }
      }
      break;
    case Event::Kind::TouchDown: {
      if (TouchSlot* t = FindTouch(false, e.button)) {
        MoveTouch(*t, e.position);  // a repeated down of a finger already down
      } else {
        s.touches.push_back({Touch{e.button, e.position, {0, 0}, TouchPhase::Began}, false});
      }
      // The first finger down presses the primary pointer; later ones are only more touches.
      if (!s.primaryIsFinger && !s.held[0]) {
        // Reached only while neither a finger nor the left button holds the pointer. If finger 7
        // lands first it becomes the primary; finger 8 then adds a touch and leaves button 0
        // alone.
        s.primaryIsFinger = true;
        s.primaryFinger = e.button;
        s.mouse = e.position;
        s.held[0] = true;
        s.down[0] = true;
      }
      break;
    }
    case Event::Kind::TouchMove:
      if (TouchSlot* t = FindTouch(false, e.button)) MoveTouch(*t, e.position);
      if (s.primaryIsFinger && s.primaryFinger == e.button) s.mouse = e.position;
      break;
    case Event::Kind::TouchUp:
      if (TouchSlot* t = FindTouch(false, e.button)) {
        t->touch.position = e.position;
        t->touch.phase = TouchPhase::Ended;
      }
      // Only the finger that pressed button 0 releases it. Fingers still down do not take over;
      // the next finger to land can.
      if (s.primaryIsFinger && s.primaryFinger == e.button) {
        s.primaryIsFinger = false;
        s.mouse = e.position;
        s.held[0] = false;
        s.up[0] = true;
      }
      break;
    case Event::Kind::KeyDown:
      // A repeated down is held once, so one key up releases it, yet each repeat counts as a new
      // GetKeyDown.
      if (!GetKey(e.key)) s.keysHeld.push_back(e.key);
      s.keysDown.push_back(e.key);
      break;
    case Event::Kind::KeyUp:
      std::erase(s.keysHeld, e.key);
      s.keysUp.push_back(e.key);
      break;
  }
}

void Input::BeginFrame() {
  // Must come before the queue is applied, or this frame's presses and releases would be wiped
  // before the game reads them.
  for (int b = 0; b < 3; ++b) state_.down[b] = state_.up[b] = false;
  state_.keysDown.clear();
  state_.keysUp.clear();
  // Touches that ended last frame are gone; the rest are stationary until they move.
  std::erase_if(state_.touches, [](const TouchSlot& s) {
    return s.touch.phase == TouchPhase::Ended || s.touch.phase == TouchPhase::Canceled;
  });
  for (TouchSlot& s : state_.touches) {
    s.touch.phase = TouchPhase::Stationary;
    s.touch.deltaPosition = {0, 0};
  }
  for (const Event& e : state_.queue) Apply(e);
  state_.queue.clear();
}

// Drops queued events as well, and held buttons and keys vanish without an up.
void Input::Reset() { state_ = State{}; }

}  // namespace engine
