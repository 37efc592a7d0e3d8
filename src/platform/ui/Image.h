// Image: an interface graphic showing a sprite (or plain colour) over its rectangle. A Filled
// image shows only fillAmount of it: cut horizontally or vertically from an origin edge, or swept
// radially (a quarter about a corner, a half about an edge's midpoint, or a full turn about the
// centre) clockwise or not, starting from its origin.
#pragma once

#include <memory>

#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace engine {

class Image : public Graphic {
 public:
  // Sliced keeps the sprite's border unstretched and stretches the middle (nine quads); without
  // a border, and for Tiled, the image draws as Simple.
  enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
  enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
  // fillOrigin by method. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial90:
  // 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right. Radial180: 0 bottom, 1 left, 2 top,
  // 3 right. Radial360: 0 bottom, 1 right, 2 top, 3 left.

  std::shared_ptr<Sprite> sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  float fillAmount = 1;
  bool fillClockwise = true;
  bool preserveAspect = false;

  float GetFillAmount() const { return fillAmount; }
  void SetFillAmount(float amount);
  // The rectangle takes the sprite's size in pixels.
  void SetNativeSize();

  void PopulateQuads(std::vector<UiQuad>& out, float canvasScale) override;

  // Registers "Image" and its fields, the Graphic's colour and raycastTarget first.
  static void Register();

 private:
  void EmitSliced(std::vector<UiQuad>& out, const Rect& r) const;
};

}  // namespace engine
