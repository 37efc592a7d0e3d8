/*
 * Passes a click on to onClick only if the component is active and enabled, its own flag is on and
 * no canvas group in effect turns interaction off.
 */
#include "platform/ui/Button.h"

#include "platform/object/GameObject.h"
#include "platform/serialize/ComponentRegistry.h"
#include "platform/ui/CanvasGroup.h"

namespace engine {

bool Button::IsInteractable() const { return interactable && CanvasGroup::EffectOn(gameObject()).interactable; }

void Button::OnPointerClick(PointerEventData& data) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

void Button::Register() {
  ComponentRegistry::Register<Button>("Button").Field("interactable", &Button::interactable);
}

}  // namespace engine
