// Graphic: the base of what an interface object draws (Image, Text). It has a colour whose alpha
// fades it, and takes pointer hits over its rectangle when raycastTarget is set.
#pragma once

#include <memory>
#include <vector>

#include "platform/math/MathUtil.h"
#include "platform/object/Component.h"
#include "platform/ui/UiQuad.h"

namespace engine {

class Canvas;
class Material;
class RectTransform;

class Graphic : public Component {
 public:
  Vector4 color{1, 1, 1, 1};
  bool raycastTarget = true;
  // Drawn with this material's shader instead of the plain interface one when set (a button's
  // light sweep); shared, so changing a property changes every graphic using it.
  std::shared_ptr<Material> material;

  float alpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }
  RectTransform* rectTransform() const;
  Canvas* canvas() const;
  // What it draws, in its local rectangle space. canvasScale is pixels per canvas unit, for
  // graphics that rasterise (text).
  virtual void PopulateQuads(std::vector<UiQuad>& out, float canvasScale) = 0;
  // Whether a screen point hits it (its rectangle, on a screen-space canvas laid out this frame,
  // as the event system's walk leaves it).
  virtual bool Raycast(const Vector2& screenPoint);
};

}  // namespace engine
