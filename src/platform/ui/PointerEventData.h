// PointerEventData: what a pointer event handler learns: where the pointer is and was pressed,
// how far it moved this frame, and which objects it entered, pressed and drags.
#pragma once

#include "platform/math/MathUtil.h"
#include "platform/object/GameObject.h"
#include "platform/object/ObjectRef.h"

namespace engine {

struct PointerEventData {
  int pointerId = -1;  // -1: the mouse (the primary pointer)
  int button = 0;
  Vector2 position{0, 0};
  Vector2 delta{0, 0};
  Vector2 pressPosition{0, 0};
  bool dragging = false;
  bool eligibleForClick = false;
  int clickCount = 0;
  ObjectRef<GameObject> pointerCurrentRaycast;  // the topmost object under the pointer
  ObjectRef<GameObject> pointerEnter;
  ObjectRef<GameObject> pointerPress;     // the object that took the press (or a click handler)
  ObjectRef<GameObject> rawPointerPress;  // the object hit by the press
  ObjectRef<GameObject> pointerDrag;
};

}  // namespace engine
