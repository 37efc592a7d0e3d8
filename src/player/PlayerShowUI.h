// PlayerShowUI: the floating tip beside the player when her heart value changes ("+3", "-1"): it
// pops in, stays half a second and fades out. Changes within a second of the first are summed.
#pragma once

#include "platform/math/MathUtil.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/object/ObjectRef.h"
#include "platform/ui/Image.h"
#include "ui/UIText.h"

namespace cw {

class PlayerShowUI : public engine::Component {
 public:
  engine::ObjectRef<engine::GameObject> TipGo;
  engine::ObjectRef<UIText> TipText;
  engine::ObjectRef<engine::Image> TipImg;

  static void Register();

  void Start() override;
  // Shows the change d at the screen point p (pixels, its x and y).
  void UpdateTextTip(engine::Vector3 p, int d);

  float lastTime = 0;  // real time at which the current sum began
  int addCount = 0;
};

}  // namespace cw
