// Button: calls onClick when clicked while interactable (and no canvas group above it turns
// interaction off).
#pragma once

#include "platform/object/Component.h"
#include "platform/ui/EventInterfaces.h"
#include "platform/ui/UiAction.h"

namespace engine {

class Button : public Component, public IPointerClickHandler {
 public:
  bool interactable = true;
  UiAction onClick;

  bool IsInteractable() const;
  void OnPointerClick(PointerEventData& data) override;

  // Registers "Button" and its fields for scene and template files.
  static void Register();
};

}  // namespace engine
