// UIButtonEffect: the looping attention effect of a button: a light band sweeps across it (the
// shared "Flowlight" material, moved by its "_XOffset"), then it pulses, with a white flash of an
// overlay "Mask" when IsNeedMask is set. One repetition lasts 2.4 s; it stops when destroyed.
#pragma once

#include <memory>

#include "core/events/GameBase.h"
#include "platform/object/ObjectRef.h"
#include "platform/tween/Sequence.h"

namespace engine {
class GameObject;
class Image;
class Material;
}  // namespace engine

namespace cw {

class UIButtonEffect : public GameBase {
 public:
  bool IsNeedMask = true;

  // (Re)starts the endless effect.
  void Initi();
  void OnDestroy() override;

  static void Register();
  // The sweep material, shared by every button; dropped between engine runs.
  static void Reset();

 private:
  static std::shared_ptr<engine::Material> flowlightMat_;
  static bool flowlightMissing_;  // looked for and not there: not looked for again, nor logged
  engine::ObjectRef<engine::GameObject> mask_;
  engine::ObjectRef<engine::Image> image_;
  engine::ObjectRef<engine::Image> maskImage_;
  engine::Sequence sequence_;
  bool imageLooked_ = false;
};

}  // namespace cw
