// UIHelper: the coin burst of a payout. Coins from the pool ("UIDiamond") spread in a ring in the
// top layer, pause, and fly one by one to the coin display; each landing vibrates 100 ms.
#pragma once

#include <functional>

#include "platform/math/MathUtil.h"

namespace cw {

class UIHelper {
 public:
  // start: x and y used as a local position in "UILayer4"; end: a world position. endCall runs when
  // the coin numbered count - 1 lands. Nothing happens without a panel manager or with count <= 0.
  static void SpawnBreakUpUICoin(const engine::Vector3& startWorldPoint, const engine::Vector3& end, int count,
                                 std::function<void()> endCall);
};

}  // namespace cw
