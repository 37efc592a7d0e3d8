// RectTransform: the rectangle of an interface object, beside its Transform. The rectangle is laid
// out in its parent's rectangle by anchors (fractions of the parent), a pivot (a fraction of its
// own rectangle), the anchored position (pivot relative to the anchors' reference point) and the
// size delta (size beyond what the anchors span). The object's local position follows: writing
// either the anchored position or the Transform's local position moves the other with it, so
// transform tweens and layout data agree. A root Canvas drives its own rectangle.
#pragma once

#include <array>

#include "platform/math/MathUtil.h"
#include "platform/math/Rect.h"
#include "platform/object/Component.h"
#include "platform/object/ObjectRef.h"

namespace engine {

class Canvas;

class RectTransform final : public Component {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };

  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0, 0};
  Vector2 sizeDelta{100, 100};

  Vector2 GetAnchoredPosition();
  void SetAnchoredPosition(const Vector2& p);
  // The rectangle in local space, relative to the pivot.
  Rect rect() const;
  Vector2 size() const { return rect().size(); }
  // Corners in world space: bottom-left, top-left, top-right, bottom-right. On a screen-space
  // canvas world space is screen pixels.
  std::array<Vector3, 4> GetWorldCorners();
  std::array<Vector3, 4> GetLocalCorners() const;
  // Sets the size along an axis, keeping the anchors (sizeDelta takes up the difference).
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // The parent's rectangle in the parent's local space; a zero rectangle without a parent rect.
  Rect ParentRect() const;
  // Where the anchors put the pivot, in the parent's local space, before the anchored position.
  Vector2 AnchorReference() const;
  // Applies the layout to the Transform (local x and y); with its ancestors first, so world
  // positions read afterwards are current.
  void SyncLayout();
  void SyncChain();
  // rect() and SyncLayout() with the parent's rectangle given (a walk down the tree has it), so
  // that each does not work it out again from the root. `parent` must be ParentRect().
  Rect RectIn(const Rect& parent) const;
  void SyncLayoutIn(const Rect& parent);

  // The rectangle transform of a component's object, or null.
  static RectTransform* Of(const Component& c) { return c.GetComponent<RectTransform>(); }

  void OnEnable() override;

  // Registers "RectTransform" and its fields for scene and template files.
  static void Register();

 private:
  friend class Canvas;
  // The canvas on this object, set by it while it is enabled; a root one drives the rectangle.
  ObjectRef<Canvas> canvas_;
  // The root canvas this rectangle is the whole of, or null.
  const Canvas* RootCanvasOfRect() const;
  void PlaceIn(const Rect& parent);
  bool synced_ = false;
  Vector2 lastAnchored_{0, 0};
  Vector2 lastLocal_{0, 0};
};

}  // namespace engine
