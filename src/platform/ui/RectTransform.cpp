/*
 * Works out interface rectangles from the parent's rectangle and keeps the anchored position and
 * the Transform's local position in step. Sizes come from rect(), which climbs through ParentRect
 * until it meets a root canvas or a parent without a rectangle; RectIn and SyncLayoutIn spare a
 * downward walk that climb. Positions are written by PlaceIn, which remembers its last result to
 * tell which side has moved since. World positions need SyncChain first, as it places the
 * ancestors before this object.
 */
#include "platform/ui/RectTransform.h"

#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/serialize/ComponentRegistry.h"
#include "platform/ui/Canvas.h"

namespace engine {

void RectTransform::OnEnable() {
  // Picks up a canvas on the same object that was already enabled before this component.
  if (auto* canvas = GetComponent<Canvas>(); canvas && canvas->isActiveAndEnabled()) canvas_ = ObjectRef<Canvas>(canvas);
}

Rect RectTransform::ParentRect() const {
  Transform* parent = transform().parent();
  if (!parent) return {};
  auto* prt = parent->GetComponent<RectTransform>();
  if (!prt) return {};
  return prt->rect();
}

const Canvas* RectTransform::RootCanvasOfRect() const {
  const Canvas* canvas = canvas_.id() ? canvas_.Get() : nullptr;
  // A nested canvas is not a root, so its rectangle is laid out by anchors like any other.
  return canvas && canvas->isRootCanvas() ? canvas : nullptr;
}

namespace {

// Centred on the origin whatever the pivot, anchors or size delta say: 1920 by 1080 starts at
// (-960, -540).
Rect WholeCanvas(const Canvas& canvas) {
  const Vector2 s = canvas.canvasSize();
  return {-0.5f * s.x, -0.5f * s.y, s.x, s.y};
}

}  // namespace

Rect RectTransform::rect() const {
  if (const Canvas* canvas = RootCanvasOfRect()) return WholeCanvas(*canvas);
  const Rect parent = ParentRect();
  // For a parent 800 wide, anchors 0 to 1 and a size delta of -20 give a width of 780; with pivot
  // 0.5 the left edge is at -390.
  const Vector2 s = parent.size() * (anchorMax - anchorMin) + sizeDelta;
  return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

// Must keep the same formula as rect(), since callers use either one for the same rectangle.
Rect RectTransform::RectIn(const Rect& parent) const {
  if (const Canvas* canvas = RootCanvasOfRect()) return WholeCanvas(*canvas);
  const Vector2 s = parent.size() * (anchorMax - anchorMin) + sizeDelta;
  return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

Vector2 RectTransform::AnchorReference() const {
  const Rect parent = ParentRect();
  // The pivot picks a point between the anchors. With anchors 0.25 and 0.75, pivot 0 and a parent
  // spanning -400 to 400, the reference is -400 + 800 * 0.25 = -200.
  const Vector2 anchor = anchorMin + (anchorMax - anchorMin) * pivot;
  return parent.min() + parent.size() * anchor;
}

void RectTransform::SyncLayout() {
  if (Canvas* canvas = canvas_.id() ? canvas_.Get() : nullptr; canvas && canvas->isRootCanvas()) {
    canvas->ApplyScreenPose();
    return;
  }
  PlaceIn(ParentRect());
}

void RectTransform::SyncLayoutIn(const Rect& parent) {
  if (Canvas* canvas = canvas_.id() ? canvas_.Get() : nullptr; canvas && canvas->isRootCanvas()) {
    canvas->ApplyScreenPose();
    return;
  }
  PlaceIn(parent);
}

// With the reference at 100 and an anchored position of 20, the local position becomes 120. If a
// tween then sets it to 150, the next layout turns the anchored position into 50. If just the
// parent's size changes, the anchored position stays and the local one follows. The first layout
// has nothing to compare with, so the anchored position wins.
void RectTransform::PlaceIn(const Rect& parent) {
  Transform& t = transform();
  const Vector3 local = t.localPosition();
  const Vector2 local2{local.x, local.y};
  const Vector2 anchor = anchorMin + (anchorMax - anchorMin) * pivot;
  const Vector2 reference = parent.min() + parent.size() * anchor;  // AnchorReference()
  // The anchored position written since the last layout wins; else a moved Transform (a tween,
  // a script) carries the anchored position with it.
  if (synced_ && anchoredPosition == lastAnchored_ && local2 != lastLocal_) anchoredPosition = local2 - reference;
  const Vector2 placed = reference + anchoredPosition;
  // z is not part of the layout and keeps its value.
  t.set_localPosition({placed.x, placed.y, local.z});
  lastAnchored_ = anchoredPosition;
  lastLocal_ = placed;
  synced_ = true;
}

void RectTransform::SyncChain() {
  if (Transform* parent = transform().parent())
    if (auto* prt = parent->GetComponent<RectTransform>()) prt->SyncChain();
  SyncLayout();
}

Vector2 RectTransform::GetAnchoredPosition() {
  // The Transform may have moved since the last layout, so reading the field alone could return an
  // old position.
  SyncChain();
  return anchoredPosition;
}

void RectTransform::SetAnchoredPosition(const Vector2& p) {
  anchoredPosition = p;
  SyncChain();
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
  const Rect r = rect();
  return {Vector3{r.xMin(), r.yMin(), 0}, Vector3{r.xMin(), r.yMax(), 0}, Vector3{r.xMax(), r.yMax(), 0},
          Vector3{r.xMax(), r.yMin(), 0}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() {
  SyncChain();
  std::array<Vector3, 4> corners = GetLocalCorners();
  for (Vector3& c : corners) c = transform().TransformPoint(c);
  return corners;
}

// With a parent 800 wide and anchors 0.25 to 0.75, the anchors span 400, so a size of 500 stores a
// delta of 100.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const int i = axis == Axis::Horizontal ? 0 : 1;
  const Rect parent = ParentRect();
  sizeDelta[i] = size - parent.size()[i] * (anchorMax[i] - anchorMin[i]);
}

void RectTransform::Register() {
  ComponentRegistry::Register<RectTransform>("RectTransform")
      .Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta);
}

}  // namespace engine
