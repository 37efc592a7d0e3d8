// TextAnchor: where text sits in its box, by row (upper, middle, lower) and column.
#pragma once

namespace engine {

enum class TextAnchor {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8,
};

// 0 left, 1 centre, 2 right; and 0 upper, 1 middle, 2 lower.
inline int AnchorColumn(TextAnchor a) { return (static_cast<int>(a) % 3 + 3) % 3; }
inline int AnchorRow(TextAnchor a) { return ((static_cast<int>(a) / 3) % 3 + 3) % 3; }

}  // namespace engine
