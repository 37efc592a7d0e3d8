/*
 * Wires the settings controls under a panel's child "Sets" and keeps their icons in step with the
 * switches held in GameData. AttachTo finds or adds the component and runs OnInit, which looks up
 * the objects and hooks up the clicks; the icons are set in OnOpen, so the owning panel has to
 * forward its own opening. A click writes GameData first and RefreshIcons then reads it back, so
 * no copy of a switch is kept here.
 */
#include "ui/panels/UISetGroup.h"

#include <memory>
#include <string>

#include "core/data/GameData.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "ui/AtlasManager.h"
#include "util/StaticTarvekHelperFunc.h"

namespace cw {

namespace {

// A missing sprite is logged by the atlas; the button keeps the icon it had.
void ShowIcon(engine::GameObject* button, const std::string& spriteName) {
  if (!button) return;
  std::shared_ptr<engine::Sprite> sprite = AtlasManager::GetAtlasSprite(spriteName);
  engine::Image* image = button->GetComponent<engine::Image>();
  if (sprite && image) image->sprite = std::move(sprite);
}

}  // namespace

void UISetGroup::OnInit(int pos, std::function<void()> backCall) {
  goBackAction = std::move(backCall);
  setGo = StaticTarvekHelperFunc::FindGo(&transform(), "SetBtn");
  setGroupGo = StaticTarvekHelperFunc::FindGo(&transform(), "Child");
  engine::GameObject* group = setGroupGo.Get();
  // These three sit inside "Child": when it is missing, FindGo gets null and returns null with a
  // warning, and the checks below skip their handlers.
  soundGo = StaticTarvekHelperFunc::FindGo(group, "Sound");
  shakeGo = StaticTarvekHelperFunc::FindGo(group, "Shake");
  backGo = StaticTarvekHelperFunc::FindGo(group, "Back");
  if (engine::GameObject* back = backGo.Get()) back->SetActive(pos != 0);
  if (group) group->SetActive(false);

  if (engine::GameObject* go = setGo.Get()) AddClickEvent(go, [this](engine::GameObject*) { OnSetClick(); }, true);
  if (engine::GameObject* go = soundGo.Get()) AddClickEvent(go, [this](engine::GameObject*) { OnSoundClick(); }, true);
  if (engine::GameObject* go = shakeGo.Get()) AddClickEvent(go, [this](engine::GameObject*) { OnShakeClick(); }, true);
  if (engine::GameObject* go = backGo.Get()) {
    AddClickEvent(go, [this](engine::GameObject*) {
      // AttachTo passes no back action, and calling an empty std::function would throw.
      if (goBackAction) goBackAction();
    }, true);
  }
}

void UISetGroup::OnOpen(const PanelArgs&) { RefreshIcons(); }

void UISetGroup::OnSetClick() {
  if (engine::GameObject* group = setGroupGo.Get()) group->SetActive(!group->activeSelf());
}

void UISetGroup::OnSoundClick() {
  GameData::IsSound(!GameData::IsSound());
  RefreshIcons();
}

void UISetGroup::OnShakeClick() {
  GameData::IsVibrate(!GameData::IsVibrate());
  RefreshIcons();
}

void UISetGroup::RefreshIcons() {
  ShowIcon(soundGo.Get(), GameData::IsSound() ? "icon_sound" : "icon_nosound");
  ShowIcon(shakeGo.Get(), GameData::IsVibrate() ? "icon_shock" : "icon_noshock");
}

UISetGroup* UISetGroup::AttachTo(engine::Transform* panel) {
  engine::GameObject* sets = StaticTarvekHelperFunc::FindGo(panel, "Sets");
  if (!sets) return nullptr;
  // A component already on the object is reused, so a repeated call does not add a second one.
  UISetGroup* group = sets->GetComponent<UISetGroup>();
  if (!group) group = sets->AddComponent<UISetGroup>();
  group->OnInit(0, nullptr);
  return group;
}

void UISetGroup::Register() { RegisterPanel<UISetGroup>("UISetGroup"); }

}  // namespace cw
