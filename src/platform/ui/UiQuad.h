// UiQuad: one quad an interface graphic draws, in the graphic's local rectangle space. Corners
// and uvs go bottom-left, top-left, top-right, bottom-right; a triangle repeats a corner.
#pragma once

#include <array>
#include <memory>

#include "platform/math/MathUtil.h"
#include "platform/render/Texture2D.h"

namespace engine {

struct UiQuad {
  std::array<Vector2, 4> corners{};
  std::array<Vector2, 4> uvs{};
  Vector4 color{1, 1, 1, 1};
  std::shared_ptr<Texture2D> texture;  // null = white
};

}  // namespace engine
