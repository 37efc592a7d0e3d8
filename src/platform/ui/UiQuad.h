// UiQuad: one quad an interface graphic draws, in the graphic's local rectangle space. Corners
// and uvs go bottom-left, top-left, top-right, bottom-right; a triangle repeats a corner.
#pragma once

#include <array>
#include <memory>

#include "platform/math/MathUtil.h"
#include "platform/render/Material.h"
#include "platform/render/Texture2D.h"

namespace engine {

struct UiQuad {
  std::array<Vector2, 4> corners{};
  std::array<Vector2, 4> uvs{};
  Vector4 color{1, 1, 1, 1};
  std::shared_ptr<Texture2D> texture;  // null = white
  // The graphic's material (null: the plain interface shading), and where the corners lie in the
  // graphic's whole rectangle (0..1), so an effect spans a sliced image's nine pieces as one.
  std::shared_ptr<Material> material;
  std::array<Vector2, 4> local{};
};

}  // namespace engine
