// EventTriggerListener: the pointer events of one interface object, as one callback slot per
// event. Get() gives the one on an object, adding it first. Each pointer event of the object calls
// its slot when set; the wiring helpers of UIBase fill the slots.
#pragma once

#include <functional>

#include "core/events/GameBase.h"
#include "platform/ui/EventInterfaces.h"

namespace engine {
class GameObject;
struct PointerEventData;
}  // namespace engine

namespace cw {

class EventTriggerListener : public GameBase,
                             public engine::IPointerClickHandler,
                             public engine::IPointerDownHandler,
                             public engine::IPointerEnterHandler,
                             public engine::IPointerExitHandler,
                             public engine::IPointerUpHandler,
                             public engine::ISelectHandler,
                             public engine::IUpdateSelectedHandler,
                             public engine::IBeginDragHandler,
                             public engine::IDragHandler,
                             public engine::IEndDragHandler {
 public:
  using VoidDelegate = std::function<void(engine::GameObject*)>;
  using PointerDelegate = std::function<void(engine::GameObject*, engine::PointerEventData&)>;

  static EventTriggerListener* Get(engine::GameObject* go);

  VoidDelegate onClick, onDown, onEnter, onExit, onUp, onSelect, onUpdateSelect;
  PointerDelegate onDragStart, onDrag, onDragEnd, onPointDown, onPointUp;

  void OnPointerClick(engine::PointerEventData& data) override;
  void OnPointerDown(engine::PointerEventData& data) override;
  void OnPointerEnter(engine::PointerEventData& data) override;
  void OnPointerExit(engine::PointerEventData& data) override;
  void OnPointerUp(engine::PointerEventData& data) override;
  void OnSelect(engine::PointerEventData& data) override;
  void OnUpdateSelected(engine::PointerEventData& data) override;
  void OnBeginDrag(engine::PointerEventData& data) override;
  void OnDrag(engine::PointerEventData& data) override;
  void OnEndDrag(engine::PointerEventData& data) override;

  static void Register();
};

}  // namespace cw
