// Canvas: the root of a screen-space interface, drawn over the 3D view. Its rectangle is the
// screen scaled to the reference resolution: with scaleWithScreenSize the scale factor is
// 2^lerp(log2(screenW/refW), log2(screenH/refH), matchWidthOrHeight), so 0 keeps the reference
// width across the screen and 1 the reference height. World space of the canvas is screen
// pixels, origin bottom-left, as Input gives them. Root canvases draw in sortingOrder (higher on
// top); within one, objects draw in hierarchy order, children over their parent. A canvas inside
// another one is a plain rectangle of its parent's drawing.
//
// A world-space canvas (renderMode 2) is a panel in the 3D world instead, such as the counter over a
// character's head: its rectangle is its RectTransform's sizeDelta in canvas units, laid out in its
// object's x-y plane (read looking along +z) and placed by its Transform (scale it down: one canvas
// unit is one world unit at scale 1). It draws among the world's labels, depth-tested, and takes
// no pointer hits.
#pragma once

#include <vector>

#include "platform/math/MathUtil.h"
#include "platform/object/Component.h"
#include "platform/ui/UiQuad.h"

namespace engine {

class Graphic;
class GameObject;

class Canvas : public Component {
 public:
  enum class RenderMode { ScreenSpaceOverlay = 0, WorldSpace = 2 };

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;
  bool scaleWithScreenSize = true;  // else one canvas unit is one pixel
  Vector2 referenceResolution{750, 1334};
  float matchWidthOrHeight = 0.5f;

  bool isRootCanvas() const;
  // Canvas units to pixels.
  float scaleFactor() const;
  // The canvas rectangle in canvas units.
  Vector2 canvasSize() const;
  // The root canvas above (or at) an object, or null.
  static Canvas* RootOf(const GameObject& go);

  // Lays out every rectangle of the canvas and collects what it draws, in drawing order, as
  // screen-pixel quads with the group alpha applied.
  void CollectQuads(std::vector<UiQuad>& out);
  // Graphics that take pointer hits, in drawing order (first drawn first).
  void CollectRaycastTargets(std::vector<Graphic*>& out);
  // Enabled screen-space root canvases on active objects, bottom to top.
  static std::vector<Canvas*> RootCanvasesInOrder();
  // The same into out (cleared first), for callers that keep the list between frames.
  static void RootCanvasesInOrder(std::vector<Canvas*>& out);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // Layout side: places the canvas object at the screen centre at the scale factor.
  void ApplyScreenPose();

  // Registers "Canvas" and its fields for scene and template files.
  static void Register();

 private:
  void Draw();
  void DrawInWorld();
  int drawerToken_ = 0;
  int worldDrawerToken_ = 0;
  std::vector<UiQuad> worldQuads_;  // kept between frames: a world panel draws every frame
  // Kept between frames too, so the screen's steady frame allocates nothing.
  std::vector<Canvas*> drawOrder_;
  std::vector<UiQuad> screenQuads_;
  int enableOrder_ = 0;
  // The last screen scale worked out and what it was worked out from: every rectangle of the
  // tree asks for it, several times a frame.
  struct ScaleInputs {
    int width = 0, height = 0;
    Vector2 reference{0, 0};
    float match = 0;
    bool operator==(const ScaleInputs&) const = default;
  };
  mutable ScaleInputs scaleInputs_;
  mutable float scale_ = 0;
};

}  // namespace engine
