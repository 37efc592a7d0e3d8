/*
 * Gives every panel its default lifecycle and the helpers that wire its controls. Opening and
 * closing switch the panel's object on and off, while a panel that wants to go away asks the
 * UIManager, which finds it by PanelEnum and calls back into its virtual methods. The wiring
 * helpers fill callback slots on the control's EventTriggerListener. Work that finishes later
 * holds ObjectRefs and resolves them when it runs, so a panel destroyed in the meantime is
 * skipped.
 */
#include "ui/UIBase.h"

#include <memory>

#include "core/assets/AssetManager.h"
#include "core/audio/AudioManager.h"
#include "platform/app/Application.h"
#include "platform/log/Log.h"
#include "platform/object/GameObject.h"
#include "platform/resources/Prefab.h"
#include "platform/serialize/ComponentRegistry.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/RectTransform.h"
#include "ui/EventTriggerListener.h"
#include "ui/UIButtonEffect.h"
#include "ui/UIManager.h"

namespace cw {

void UIBase::OnOpen(const PanelArgs&) { gameObject().SetActive(true); }

void UIBase::OnClose() { gameObject().SetActive(false); }

void UIBase::OnDelete(bool openNew) {
  // PanelEnum is the manager's key, so it must be this panel's own; it reads UIResultPanel until
  // the manager assigns it. Without a manager nothing happens.
  if (UIManager* manager = UIManager::Instance) manager->DeletePanel(PanelEnum, openNew);
}

void UIBase::OnPlayAudio(const std::string& audioId) {
  if (AudioManager* audio = AudioManager::Instance) audio->PlayAudio(audioId);
}

void UIBase::OnStopAudio(const std::string& audioId) {
  if (AudioManager* audio = AudioManager::Instance) audio->StopAudio(audioId, false);
}

void UIBase::Close() {
  // The manager calls OnClose and then its close callbacks. A direct call to OnClose hides the
  // panel without telling them.
  if (UIManager* manager = UIManager::Instance) manager->ClosePanel(PanelEnum);
}

void UIBase::Setlayer(int layer) { transform().SetSiblingIndex(layer); }

void UIBase::AddClickEvent(engine::GameObject* go, ClickCall clickCall, bool isAni, bool isChild, const std::string&) {
  EventTriggerListener* listener = EventTriggerListener::Get(go);
  if (!listener) return;
  // The tap is heard before its action runs: the action may close or destroy the panel.
  listener->onClick = [self = engine::ObjectRef<UIBase>(this), call = std::move(clickCall)](engine::GameObject* clicked) {
    // ClickAudio is read at the tap, so a later change takes effect. Only the sound depends on the
    // panel still being there: clickCall runs regardless and must guard what it captured.
    if (UIBase* panel = self.Get()) panel->OnPlayAudio(panel->ClickAudio);
    if (call) call(clicked);
  };
  if (!isAni) return;
  engine::Transform* target = &go->transform();
  // The child is picked once, at wiring time; with no child, go itself is scaled.
  if (isChild && go->transform().childCount() > 0) target = go->transform().GetChild(0);
  // One press tween at a time, so a quick release is not undone by the press still running.
  auto press = std::make_shared<engine::Tween>();
  engine::ObjectRef<engine::Transform> targetRef(target);
  // The press and release callbacks each copy this lambda, but the copies share one Tween through
  // the shared_ptr, which lets the release kill what the press started.
  auto scaleTo = [press, targetRef](float scale) {
    engine::Transform* tr = targetRef.Get();
    if (!tr) return;
    press->Kill();
    *press = engine::DOScale(*tr, scale, 0.05f);
  };
  // Both scales are absolute, so after a release the target stands at 1 whatever its scale was
  // before.
  listener->onPointDown = [scaleTo](engine::GameObject*, engine::PointerEventData&) { scaleTo(0.9f); };
  listener->onPointUp = [scaleTo](engine::GameObject*, engine::PointerEventData&) { scaleTo(1.0f); };
}

void UIBase::AddPointDownEvent(engine::GameObject* go, ClickCall enterCall) {
  // onDown is a different slot from the onPointDown used by the press animation, so one object can
  // have both.
  if (auto* listener = EventTriggerListener::Get(go)) listener->onDown = std::move(enterCall);
}

void UIBase::AddPointUpEvent(engine::GameObject* go, ClickCall exitCall) {
  if (auto* listener = EventTriggerListener::Get(go)) listener->onUp = std::move(exitCall);
}

void UIBase::AddPointEnterEvent(engine::GameObject* go, ClickCall enterCall) {
  if (auto* listener = EventTriggerListener::Get(go)) listener->onEnter = std::move(enterCall);
}

void UIBase::AddPointExitEvent(engine::GameObject* go, ClickCall exitCall) {
  if (auto* listener = EventTriggerListener::Get(go)) listener->onExit = std::move(exitCall);
}

void UIBase::AddDragStartEvent(engine::GameObject* go, PointerCall dragStartCall) {
  if (auto* listener = EventTriggerListener::Get(go)) listener->onDragStart = std::move(dragStartCall);
}

void UIBase::AddDragEvent(engine::GameObject* go, PointerCall dragCall) {
  if (auto* listener = EventTriggerListener::Get(go)) listener->onDrag = std::move(dragCall);
}

void UIBase::AddDragEndEvent(engine::GameObject* go, PointerCall dragEndCall) {
  if (auto* listener = EventTriggerListener::Get(go)) listener->onDragEnd = std::move(dragEndCall);
}

void UIBase::InitPanel(const std::string& path, const std::string& panelName, engine::Transform* tr, const PanelArgs& objs) {
  engine::ObjectRef<UIBase> self(this);
  engine::ObjectRef<engine::Transform> parent(tr);
  // The callback can run after the caller has returned, hence the copies of the name and arguments
  // and the references to panel and parent.
  AssetManager::LoadAssetAsync(path + panelName, [self, parent, panelName, objs](std::shared_ptr<engine::Asset> asset) {
    UIBase* panel = self.Get();
    engine::Transform* into = parent.Get();
    if (!panel || !into) return;  // the panel or its slot went while the template loaded
    auto prefab = std::dynamic_pointer_cast<engine::Prefab>(asset);
    if (!prefab) {
      engine::Log::Error("UIBase InitPanel: not a template: " + panelName);
      return;
    }
    engine::GameObject* copy = engine::GameObject::Instantiate(*prefab, into);
    if (!copy) return;
    copy->set_name(panelName);
    engine::Transform& t = copy->transform();
    t.set_localPosition({0, 0, 0});
    t.set_localRotation(engine::math::Identity());
    t.set_localScale({1, 1, 1});
    // Set after the local position, so the anchored position has the last word on where the copy
    // sits.
    if (auto* rect = copy->GetComponent<engine::RectTransform>()) {
      rect->SetAnchoredPosition({0, 0});
      rect->sizeDelta = {0, 0};
    }
    // Reached only when a copy was made; a failed load never calls it.
    panel->OnLoadSucess(panelName, copy, objs);
  });
}

void UIBase::OnAdaptation(engine::Transform* tr) {
  if (!tr) return;
  const int w = engine::Screen::width();
  // The integer division decides: 2400 / 1080 gives 2 and moves the control, 2100 / 1080 gives 1
  // and does not. The width test comes first to keep the divisor above zero.
  if (w > 0 && engine::Screen::height() / w >= 2) {
    // Laid out first: a control of a hidden panel has never been, and its first layout would
    // place it by its anchored position alone, dropping the move.
    if (auto* rect = tr->GetComponent<engine::RectTransform>()) rect->SyncChain();
    engine::Vector3 p = tr->localPosition();
    // Relative to the current position: a second call on the same control lowers it by another 80.
    p.y -= 80;
    tr->set_localPosition(p);
  }
}

void UIBase::AddBtnFlowlightEffect(engine::GameObject* btn, bool isneedMask) {
  if (!btn) return;
  UIButtonEffect* effect = btn->GetComponent<UIButtonEffect>();
  // An effect already on the button is reused, so a repeated call changes its mask setting and
  // restarts it instead of stacking a second one.
  if (!effect) effect = btn->AddComponent<UIButtonEffect>();
  effect->IsNeedMask = isneedMask;
  effect->Initi();
}

void UIBase::Register() { RegisterPanel<UIBase>("UIBase"); }

}  // namespace cw
