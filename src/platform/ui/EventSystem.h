// EventSystem: sends the primary pointer's events to interface objects, once per frame (the
// canvases drive it from their Update). Each frame it finds the topmost graphic under the pointer
// (across root canvases by sorting order, then drawing order) and sends, in this order:
// exit/enter as the hovered hierarchy changes; on press: select, down, and notes the click and
// drag targets; while held: begin drag once the pointer moved dragThreshold pixels, then drag
// on every move; on release: up, click (when released over the object that took the press and
// no drag began), end drag. Targets are held weakly, so an object destroyed mid-gesture is
// simply dropped.
#pragma once

#include <vector>

#include "platform/math/MathUtil.h"
#include "platform/object/ObjectRef.h"
#include "platform/ui/PointerEventData.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;

class EventSystem {
 public:
  // Pixels the pointer must move while pressed before a drag begins.
  static float dragThreshold;

  // Whether the primary pointer (or the touch of that finger id) is over an interface graphic
  // that takes pointer hits, now.
  static bool IsPointerOverGameObject();
  static bool IsPointerOverGameObject(int pointerId);
  // Graphics under a screen point, topmost first.
  static std::vector<Graphic*> RaycastAll(const Vector2& screenPoint);
  // The topmost object under a screen point, or null.
  static GameObject* RaycastTop(const Vector2& screenPoint);

  static GameObject* currentSelectedGameObject() { return state().selected.Get(); }
  static void SetSelectedGameObject(GameObject* go);
  // The data of the pointer's current gesture.
  static const PointerEventData& pointer() { return state().data; }

  // Engine side.
  static void ProcessFrame();
  static void Process();
  static void AddCanvas(Canvas* canvas);
  static void RemoveCanvas(Canvas* canvas);
  static const std::vector<ObjectRef<Canvas>>& Canvases() { return state().canvases; }
  static void Reset();

 private:
  struct State {
    std::vector<ObjectRef<Canvas>> canvases;
    long long lastFrame = -1;
    bool havePosition = false;
    Vector2 lastPosition{0, 0};
    std::vector<ObjectRef<GameObject>> hovered;  // the hovered object and its ancestors
    // Kept between frames so that a frame's hit test and hover allocate nothing.
    std::vector<Canvas*> canvasScratch;
    std::vector<Graphic*> targetScratch;
    std::vector<Graphic*> hitScratch;
    std::vector<ObjectRef<GameObject>> hoverScratch;
    ObjectRef<GameObject> clickTarget;
    ObjectRef<GameObject> selected;
    PointerEventData data;
  };
  static State& state();
  static void UpdateHover(GameObject* hit);
  // RaycastAll into hits (cleared first), through the state's scratch lists.
  static void RaycastInto(const Vector2& screenPoint, std::vector<Graphic*>& hits);
};

}  // namespace engine
