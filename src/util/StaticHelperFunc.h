// StaticHelperFunc: one-line comparisons and transform resets.
#pragma once

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace cw {

class StaticHelperFunc {
 public:
  // |val - targetVal| <= val1.
  static bool IsEqual(float val, float targetVal, float val1);
  // Makes go a child of parent with local position zero, rotation identity and scale one.
  static void InitLocalTrans(engine::GameObject& go, engine::Transform* parent);
};

}  // namespace cw
