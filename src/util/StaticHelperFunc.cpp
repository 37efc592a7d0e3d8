/*
 * A float comparison with an inclusive tolerance, and a reparenting that ends on a reset local
 * transform.
 */
#include "util/StaticHelperFunc.h"

#include <cmath>

#include "platform/object/GameObject.h"

namespace cw {

// A NaN operand compares unequal.
bool StaticHelperFunc::IsEqual(float val, float targetVal, float val1) { return std::fabs(val - targetVal) <= val1; }

void StaticHelperFunc::InitLocalTrans(engine::GameObject& go, engine::Transform* parent) {
  go.transform().SetParent(parent, false);
  go.transform().ResetLocal();
}

}  // namespace cw
