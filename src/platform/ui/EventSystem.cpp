/*
 * Turns the mouse position and primary button into enter, exit, down, up, click, drag and select
 * calls on the components under the pointer. Once a frame a raycast over the screen canvases picks
 * the top graphic; hover is updated from it first, then press, drag and release are handled, and
 * the selected object is told last. What a press found is kept in one shared State, which the
 * later drag and release steps read. Handlers may change or destroy objects, so objects are held
 * as weak references and looked up again between calls.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/object/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventInterfaces.h"
#include "platform/ui/Graphic.h"

namespace engine {
namespace {

// Handlers of H on one object, as weak references: a handler may destroy others (or itself).
template <class H>
std::vector<ObjectRef<Component>> HandlersOn(const GameObject& go) {
  std::vector<ObjectRef<Component>> out;
  if (go.IsDestroying() || !go.activeInHierarchy()) return out;
  for (const auto& c : go.components())
    if (ObjectCast<H>(c.get()) && c->isActiveAndEnabled() && !c->IsDestroying()) out.emplace_back(c.get());
  return out;
}

// The nearest object from go up that handles H.
template <class H>
GameObject* HandlerObject(GameObject* go) {
  // An object whose handlers are all disabled counts as having none, so the search carries on to
  // its parent.
  for (GameObject* g = go; g; g = g->ParentObject())
    if (!HandlersOn<H>(*g).empty()) return g;
  return nullptr;
}

// Calls every handler of H on go; false when it has none.
template <class H, class F>
bool Execute(GameObject* go, F call) {
  if (!go) return false;
  const auto handlers = HandlersOn<H>(*go);
  for (const ObjectRef<Component>& ref : handlers) {
    Component* c = ref.Get();
    // Checked again because an earlier handler in this loop may have disabled or destroyed this
    // one.
    if (!c || !c->isActiveAndEnabled() || c->IsDestroying()) continue;
    call(*ObjectCast<H>(c));
  }
  return !handlers.empty();
}

// Executes on the nearest handler up from go; returns that object.
template <class H, class F>
GameObject* ExecuteHierarchy(GameObject* go, F call) {
  GameObject* target = HandlerObject<H>(go);
  if (target) Execute<H>(target, call);
  return target;
}

}  // namespace

float EventSystem::dragThreshold = 10.0f;

EventSystem::State& EventSystem::state() {
  static State s;
  return s;
}

void EventSystem::Reset() {
  // Assigned in place, so references to the state already taken stay valid.
  state() = State{};
  dragThreshold = 10.0f;
}

void EventSystem::AddCanvas(Canvas* canvas) {
  auto& list = state().canvases;
  // Entries of canvases that are gone are dropped here, and the search below keeps a canvas from
  // being listed twice.
  std::erase_if(list, [](const ObjectRef<Canvas>& r) { return !r.Get(); });
  if (std::find(list.begin(), list.end(), ObjectRef<Canvas>(canvas)) == list.end()) list.emplace_back(canvas);
}

void EventSystem::RemoveCanvas(Canvas* canvas) {
  auto& list = state().canvases;
  const int id = canvas->GetInstanceID();
  std::erase_if(list, [id](const ObjectRef<Canvas>& r) { return r.id() == id || !r.Get(); });
}

void EventSystem::RaycastInto(const Vector2& screenPoint, std::vector<Graphic*>& hits) {
  State& s = state();
  hits.clear();
  Canvas::RootCanvasesInOrder(s.canvasScratch);
  for (Canvas* canvas : s.canvasScratch) {
    s.targetScratch.clear();
    canvas->CollectRaycastTargets(s.targetScratch);
    for (Graphic* g : s.targetScratch)
      if (g->Raycast(screenPoint)) hits.push_back(g);
  }
  // Canvases come bottom to top and their graphics in drawing order, so reversing puts the topmost
  // first: a1, a2 on the lower canvas and b1 on the upper become b1, a2, a1.
  std::reverse(hits.begin(), hits.end());
}

std::vector<Graphic*> EventSystem::RaycastAll(const Vector2& screenPoint) {
  std::vector<Graphic*> hits;
  RaycastInto(screenPoint, hits);
  return hits;
}

GameObject* EventSystem::RaycastTop(const Vector2& screenPoint) {
  // Uses the shared scratch list, so a frame's raycasts reuse its memory; RaycastAll fills a list
  // of its own for the caller to keep.
  std::vector<Graphic*>& hits = state().hitScratch;
  RaycastInto(screenPoint, hits);
  return hits.empty() ? nullptr : &hits.front()->gameObject();
}

bool EventSystem::IsPointerOverGameObject() { return RaycastTop(Input::mousePosition()) != nullptr; }

bool EventSystem::IsPointerOverGameObject(int pointerId) {
  for (int i = 0; i < Input::touchCount(); ++i) {
    const Touch t = Input::GetTouch(i);
    if (t.fingerId == pointerId) return RaycastTop(t.position) != nullptr;
  }
  // An id that matches no current touch is answered for the mouse position.
  return IsPointerOverGameObject();
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
  State& s = state();
  GameObject* old = s.selected.Get();
  if (old == go) return;
  // Stored before the callbacks, so a handler that asks for the selection already sees the new
  // one.
  s.selected = ObjectRef<GameObject>(go);
  if (old) Execute<IDeselectHandler>(old, [&](IDeselectHandler& h) { h.OnDeselect(s.data); });
  if (go) Execute<ISelectHandler>(go, [&](ISelectHandler& h) { h.OnSelect(s.data); });
}

void EventSystem::ProcessFrame() {
  State& s = state();
  if (s.lastFrame == Time::frameCount()) return;
  // Every canvas's Update calls this, and the first in a frame does the work. Marking the frame
  // before Process also makes a call from inside a handler return at once.
  s.lastFrame = Time::frameCount();
  Process();
}

void EventSystem::UpdateHover(GameObject* hit) {
  State& s = state();
  s.hoverScratch.clear();
  for (GameObject* g = hit; g; g = g->ParentObject()) s.hoverScratch.emplace_back(g);
  s.data.pointerEnter = ObjectRef<GameObject>(hit);
  // Over the same objects as last frame: nothing enters or leaves.
  if (s.hoverScratch == s.hovered) return;
  // Local copies, since a handler may change the shared lists while the loops below run. Going
  // from A to its sibling B under P turns A, P into B, P: A gets the exit, B the enter, and P
  // hears nothing.
  const std::vector<ObjectRef<GameObject>> chain = s.hoverScratch;
  const auto contains = [](const std::vector<ObjectRef<GameObject>>& list, const ObjectRef<GameObject>& r) {
    return std::find(list.begin(), list.end(), r) != list.end();
  };
  const std::vector<ObjectRef<GameObject>> old = s.hovered;
  s.hovered = chain;
  for (const auto& r : old)
    if (!contains(chain, r))
      if (GameObject* g = r.Get()) Execute<IPointerExitHandler>(g, [&](IPointerExitHandler& h) { h.OnPointerExit(s.data); });
  // Outermost first, as the pointer crosses into the parent before the child.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    if (!contains(old, *it))
      if (GameObject* g = it->Get()) Execute<IPointerEnterHandler>(g, [&](IPointerEnterHandler& h) { h.OnPointerEnter(s.data); });
}

void EventSystem::Process() {
  State& s = state();
  PointerEventData& d = s.data;
  const Vector2 pos = Input::mousePosition();
  // The first frame has no earlier position, so it reports no movement.
  d.delta = s.havePosition ? pos - s.lastPosition : Vector2{0, 0};
  d.position = pos;
  s.lastPosition = pos;
  s.havePosition = true;

  GameObject* hit = RaycastTop(pos);
  d.pointerCurrentRaycast = ObjectRef<GameObject>(hit);
  UpdateHover(hit);

  if (Input::GetMouseButtonDown(0)) {
    d.pressPosition = pos;
    d.dragging = false;
    d.eligibleForClick = true;
    d.delta = {0, 0};
    // Pressing where nothing handles selection passes null, which clears the selection.
    SetSelectedGameObject(HandlerObject<ISelectHandler>(hit));
    GameObject* pressed = ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    GameObject* clickHandler = HandlerObject<IPointerClickHandler>(hit);
    // With no down handler, the click handler's object counts as pressed, so it still gets the
    // pointer up.
    if (!pressed) pressed = clickHandler;
    d.pointerPress = ObjectRef<GameObject>(pressed);
    d.rawPointerPress = ObjectRef<GameObject>(hit);
    // Kept apart from pointerPress, which may be a child with its own down handler inside a
    // clickable parent.
    s.clickTarget = ObjectRef<GameObject>(clickHandler);
    d.pointerDrag = ObjectRef<GameObject>(HandlerObject<IDragHandler>(hit));
  }

  if (Input::GetMouseButton(0) && !Input::GetMouseButtonDown(0)) {
    if (GameObject* drag = d.pointerDrag.Get()) {
      // Measured from the press point, not per frame: with a threshold of 10, a press at (100,
      // 100) starts dragging at (106, 108), exactly 10 away.
      if (!d.dragging && glm::length(pos - d.pressPosition) >= dragThreshold) {
        d.dragging = true;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        // A drag is not a click: the press is let go.
        if (GameObject* press = d.pointerPress.Get(); press && press != drag)
          Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        // Forgotten so the release does not send it a second pointer up. An object that is both
        // pressed and dragged stays, and gets its pointer up on release.
        if (d.pointerPress.Get() != drag) d.pointerPress = ObjectRef<GameObject>();
        d.eligibleForClick = false;
      }
      if (d.dragging && d.delta != Vector2{0, 0})
        if (GameObject* still = d.pointerDrag.Get()) Execute<IDragHandler>(still, [&](IDragHandler& h) { h.OnDrag(d); });
    }
  }

  if (Input::GetMouseButtonUp(0)) {
    if (GameObject* press = d.pointerPress.Get()) Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    // Raycast again, as the up handlers may have changed what lies here. Only the handler's object
    // must match the press, so sliding from a button's label to its icon still clicks.
    GameObject* clickHere = HandlerObject<IPointerClickHandler>(RaycastTop(pos));
    GameObject* clickTarget = s.clickTarget.Get();
    if (d.eligibleForClick && clickTarget && clickTarget == clickHere) {
      d.clickCount += 1;
      Execute<IPointerClickHandler>(clickTarget, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    }
    if (d.dragging)
      if (GameObject* drag = d.pointerDrag.Get()) Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    // Cleared only after the up, click and end-drag handlers, which can still read the press from
    // the event data.
    d.pointerPress = ObjectRef<GameObject>();
    d.rawPointerPress = ObjectRef<GameObject>();
    d.pointerDrag = ObjectRef<GameObject>();
    s.clickTarget = ObjectRef<GameObject>();
    d.dragging = false;
    d.eligibleForClick = false;
  }

  if (GameObject* sel = s.selected.Get())
    Execute<IUpdateSelectedHandler>(sel, [&](IUpdateSelectedHandler& h) { h.OnUpdateSelected(d); });
}

}  // namespace engine
