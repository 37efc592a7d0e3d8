// UIBase: the base of every panel. The panel manager drives its lifecycle (OnInit once, then
// OnOpen / OnClose, OnUpdateText when texts may have changed, OnDelete to go away); panels find
// their controls by child name in OnInit and wire them with the helpers below. Open arguments are
// values whose meaning each panel defines (the result panel takes the score and the multiplier).
#pragma once

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "core/events/BaseEvent.h"
#include "platform/serialize/ComponentRegistry.h"
#include "ui/UIPanelEnum.h"

namespace engine {
class GameObject;
class Transform;
struct PointerEventData;
}  // namespace engine

namespace cw {

using PanelArgs = std::vector<std::any>;

class UIBase : public BaseEvent {
 public:
  using ClickCall = std::function<void(engine::GameObject*)>;
  using PointerCall = std::function<void(engine::GameObject*, engine::PointerEventData&)>;

  UIPanelEnum PanelEnum = UIPanelEnum::UIResultPanel;
  std::string PanelName;
  // Sound ids from the panel's content: OpenAudio plays each time the manager opens it,
  // ClickAudio at each tap on a button wired with AddClickEvent. Empty plays nothing.
  std::string OpenAudio;
  std::string ClickAudio;

  virtual void OnInit() {}
  // Base: switches the panel's object on.
  virtual void OnOpen(const PanelArgs& objs);
  // Base: switches the panel's object off.
  virtual void OnClose();
  virtual void OnUpdateText() {}
  // Base: asks the manager to destroy this panel.
  virtual void OnDelete(bool openNew);
  virtual void OnPlayAudio(const std::string& audioId);
  virtual void OnStopAudio(const std::string& audioId);
  // A sub-template loaded by InitPanel has arrived.
  virtual void OnLoadSucess(const std::string& pName, engine::GameObject* go, const PanelArgs& objs) {}

  void Close();
  // Moves the panel to that index among its siblings.
  void Setlayer(int layer);

  // A click on go plays the panel's ClickAudio and calls clickCall. With isAni the press target
  // (go's first child with isChild, else go) shrinks to 0.9 over 0.05 s while pressed and comes
  // back on release. audioId plays nothing here. Each helper replaces the callback of its kind
  // that go had.
  void AddClickEvent(engine::GameObject* go, ClickCall clickCall, bool isAni = false, bool isChild = false,
                     const std::string& audioId = "");
  void AddPointDownEvent(engine::GameObject* go, ClickCall enterCall);
  void AddPointUpEvent(engine::GameObject* go, ClickCall exitCall);
  void AddPointEnterEvent(engine::GameObject* go, ClickCall enterCall);
  void AddPointExitEvent(engine::GameObject* go, ClickCall exitCall);
  void AddDragStartEvent(engine::GameObject* go, PointerCall dragStartCall);
  void AddDragEvent(engine::GameObject* go, PointerCall dragCall);
  void AddDragEndEvent(engine::GameObject* go, PointerCall dragEndCall);

  // Loads path + panelName in the background, puts a copy under tr, then OnLoadSucess.
  void InitPanel(const std::string& path, const std::string& panelName, engine::Transform* tr, const PanelArgs& objs);
  // On tall screens (height / width in integer division 2 or more) moves tr down 80 units.
  void OnAdaptation(engine::Transform* tr);
  // The looping sweep and pulse of a button (UIButtonEffect), added once.
  void AddBtnFlowlightEffect(engine::GameObject* btn, bool isneedMask);

  // Registers "UIBase" (templates of panels without a class of their own carry it), with its
  // PanelName, which the root scene gives its built-in panels, and its two sound ids.
  static void Register();
  // Registers a panel class by its name with the base's fields first; chain its own after:
  //   UIBase::RegisterPanel<UIStartPanel>("UIStartPanel").Field(...);
  template <class T>
  static engine::ComponentTypeBuilder<T> RegisterPanel(std::string name) {
    return engine::ComponentRegistry::Register<T>(std::move(name))
        .Field("PanelName", &UIBase::PanelName)
        .Field("OpenAudio", &UIBase::OpenAudio)
        .Field("ClickAudio", &UIBase::ClickAudio);
  }
};

}  // namespace cw
