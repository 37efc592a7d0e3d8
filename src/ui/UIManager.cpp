#include "ui/UIManager.h"

#include <string>

#include "platform/object/GameObject.h"
#include "platform/serialize/ComponentRegistry.h"
#include "util/StaticTarvekHelperFunc.h"

namespace cw {

engine::InstanceSlot<UIManager> UIManager::Instance;

void UIManager::OnInit() {
  Instance = this;
  for (int i = 0; i < 4; ++i) UILayers[i] = StaticTarvekHelperFunc::FindGo(&transform(), "UILayer" + std::to_string(i + 1));
  // The root and the interface camera outlive every level scene.
  if (!transform().parent()) engine::GameObject::DontDestroyOnLoad(&gameObject());
  if (engine::GameObject* camera = engine::GameObject::Find("UICamera"); camera && !camera->transform().parent())
    engine::GameObject::DontDestroyOnLoad(camera);
}

void UIManager::OnDataLoadEnd() {
  // The start panel opens here once panels exist.
}

void UIManager::OnDestroy() {
  BaseEvent::OnDestroy();
  Instance.Release(this);
}

void UIManager::Register() { engine::ComponentRegistry::Register<UIManager>("UIManager"); }

}  // namespace cw
