// UIManager: the owner of the interface panels, on the scene object "UIRoot". So far it finds the
// root's four layers and keeps the root and the interface camera alive across scene loads; panels, opening and closing
// come with the interface toolkit.
#pragma once

#include <array>

#include "core/events/BaseEvent.h"
#include "platform/object/InstanceSlot.h"
#include "platform/object/ObjectRef.h"

namespace cw {

class UIManager : public BaseEvent {
 public:
  // Null once this manager has been destroyed.
  static engine::InstanceSlot<UIManager> Instance;

  void OnInit();
  void OnDataLoadEnd();
  void OnDestroy() override;

  std::array<engine::ObjectRef<engine::GameObject>, 4> UILayers;

  // Registers "UIManager" for scene files (it has no data fields).
  static void Register();
};

}  // namespace cw
