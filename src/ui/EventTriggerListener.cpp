/*
 * Turns the pointer interface calls an object receives into calls of replaceable callback slots.
 * Each handler passes its slot to one of two Call helpers, which skip an empty slot and hand over
 * the listener's own object, with the event data where the slot takes it. Code that wants events
 * obtains the listener through Get and assigns the slots.
 */
#include "ui/EventTriggerListener.h"

#include "platform/object/GameObject.h"
#include "platform/serialize/ComponentRegistry.h"
#include "platform/ui/PointerEventData.h"

namespace cw {

// Repeated calls for one object return the same listener, so slots assigned earlier stay in place.
// A null object gives null, which the caller must check.
EventTriggerListener* EventTriggerListener::Get(engine::GameObject* go) {
  if (!go) return nullptr;
  if (auto* listener = go->GetComponent<EventTriggerListener>()) return listener;
  return go->AddComponent<EventTriggerListener>();
}

// A slot may replace itself (a click that rewires its own button): call a copy.
namespace {
void Call(const EventTriggerListener::VoidDelegate& slot, engine::GameObject& go) {
  // Calling an empty std::function would throw.
  if (!slot) return;
  auto call = slot;
  call(&go);
}
void Call(const EventTriggerListener::PointerDelegate& slot, engine::GameObject& go, engine::PointerEventData& data) {
  if (!slot) return;
  auto call = slot;
  call(&go, data);
}
}  // namespace

void EventTriggerListener::OnPointerClick(engine::PointerEventData&) { Call(onClick, gameObject()); }

// Both slots run when set, the plain one before the one that receives the event data; OnPointerUp
// keeps the same order.
void EventTriggerListener::OnPointerDown(engine::PointerEventData& data) {
  Call(onDown, gameObject());
  Call(onPointDown, gameObject(), data);
}

void EventTriggerListener::OnPointerEnter(engine::PointerEventData&) { Call(onEnter, gameObject()); }
void EventTriggerListener::OnPointerExit(engine::PointerEventData&) { Call(onExit, gameObject()); }

void EventTriggerListener::OnPointerUp(engine::PointerEventData& data) {
  Call(onUp, gameObject());
  Call(onPointUp, gameObject(), data);
}

void EventTriggerListener::OnSelect(engine::PointerEventData&) { Call(onSelect, gameObject()); }
void EventTriggerListener::OnUpdateSelected(engine::PointerEventData&) { Call(onUpdateSelect, gameObject()); }
void EventTriggerListener::OnBeginDrag(engine::PointerEventData& data) { Call(onDragStart, gameObject(), data); }
void EventTriggerListener::OnDrag(engine::PointerEventData& data) { Call(onDrag, gameObject(), data); }
void EventTriggerListener::OnEndDrag(engine::PointerEventData& data) { Call(onDragEnd, gameObject(), data); }

// No fields are listed: the slots hold code and have to be assigned at run time.
void EventTriggerListener::Register() { engine::ComponentRegistry::Register<EventTriggerListener>("EventTriggerListener"); }

}  // namespace cw
