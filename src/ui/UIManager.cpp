/*
 * Keeps the interface's panels in a map from panel enum to reference and drives their lifecycle.
 * OnInit finds the layers and the built-in panels under the root; OnDataLoadEnd must follow it, as
 * it initialises what was found and opens the start panel. OpenPanel reuses a live panel or starts
 * a coroutine that loads its template. ClosePanel hides a panel but keeps its entry, while
 * DeletePanel destroys it and drops the entry, and listeners registered by token hear of each. The
 * remaining methods answer questions about the screen, convert coordinates and run the logo and
 * background effects.
 */
#include "ui/UIManager.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/app/Application.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/object/GameObject.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/resources/Prefab.h"
#include "platform/serialize/ComponentRegistry.h"
#include "platform/tween/DOTween.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiTweens.h"
#include "ui/UIConfig.h"
#include "ui/panels/UILoadingPanel.h"
#include "util/StaticTarvekHelperFunc.h"

namespace cw {

engine::InstanceSlot<UIManager> UIManager::Instance;

namespace {

// The panel component on a root panel object: the one it carries, or one of the class of that
// name from the registry.
// The built-in panels' names come with the root scene; one left out there still gets its own.
void NameBuiltIn(UIBase& panel, UIPanelEnum key) {
  panel.PanelEnum = key;
  if (panel.PanelName.empty()) panel.PanelName = PanelName(key);
}

UIBase* PanelOn(engine::GameObject* go, const std::string& typeName) {
  if (!go) return nullptr;
  // Any component derived from UIBase counts, whatever typeName says. The name matters only when
  // there is none, and it must then be registered for a UIBase class, or the cast gives null and
  // the error is logged.
  if (UIBase* own = go->GetComponent<UIBase>()) return own;
  UIBase* added = dynamic_cast<UIBase*>(go->AddComponent(typeName));
  if (!added) engine::Log::Error("UIManager: no panel component " + typeName + " for " + go->name());
  return added;
}

void PlaceUnder(engine::GameObject& copy) {
  engine::Transform& t = copy.transform();
  t.set_localPosition({0, 0, 0});
  t.set_localRotation(engine::math::Identity());
  t.set_localScale({1, 1, 1});
}

}  // namespace

void UIManager::OnInit() {
  // Set before any panel is touched, because panels reach the manager through Instance, and the
  // loading panel is initialised further down.
  Instance = this;
  engine::GameObject* cameraGo = engine::GameObject::Find("UICamera");
  if (cameraGo) UICamera = cameraGo->GetComponent<engine::Camera>();
  // Index i holds "UILayer" i + 1, so 0 to 3 are UILayer1 to UILayer4. A layer that is not found
  // leaves an empty reference, which users of these arrays have to check.
  for (int i = 0; i < 4; ++i) {
    engine::GameObject* layer = StaticTarvekHelperFunc::FindGo(&transform(), "UILayer" + std::to_string(i + 1));
    UILayers[i] = layer;
    UILayerRects[i] = layer ? layer->GetComponent<engine::RectTransform>() : nullptr;
  }
  engine::GameObject* layer2 = UILayers[1].Get();
  engine::GameObject* layer4 = UILayers[3].Get();
  if (layer4) LogoGroup = StaticTarvekHelperFunc::FindComponent<engine::CanvasGroup>(layer4, "Logo");

  if (engine::GameObject* go = layer4 ? StaticTarvekHelperFunc::FindGo(layer4, "UILoadingPanel") : nullptr) {
    if (auto* loading = dynamic_cast<UIBase*>(go->AddComponent("UILoadingPanel"))) {
      NameBuiltIn(*loading, UIPanelEnum::UILoadingPanel);
      loading->OnInit();
      // Opened at once instead of waiting for OnDataLoadEnd, so it is up while the data loads.
      loading->OnOpen({});
      AllPanels[UIPanelEnum::UILoadingPanel] = loading;
    }
  }
  if (layer2) {
    if (UIBase* main = PanelOn(StaticTarvekHelperFunc::FindGo(layer2, "UIMainPanel"), "UIMainPanel")) {
      NameBuiltIn(*main, UIPanelEnum::UIMainPanel);
      AllPanels[UIPanelEnum::UIMainPanel] = main;
      // This OnClose comes before the main panel's OnInit, which waits for OnDataLoadEnd; an
      // override must not rely on controls that OnInit looks up.
      main->OnClose();
    }
    if (UIBase* start = PanelOn(StaticTarvekHelperFunc::FindGo(layer2, "UIStartPanel"), "UIStartPanel")) {
      NameBuiltIn(*start, UIPanelEnum::UIStartPanel);
      AllPanels[UIPanelEnum::UIStartPanel] = start;
    }
  }

  // The root and the interface camera outlive every level scene.
  if (!transform().parent()) engine::GameObject::DontDestroyOnLoad(&gameObject());
  if (cameraGo && !cameraGo->transform().parent()) engine::GameObject::DontDestroyOnLoad(cameraGo);
}

void UIManager::OnDataLoadEnd() {
  // A copy: a panel's OnInit may open or register others.
  const auto panels = AllPanels;
  for (const auto& [key, ref] : panels) {
    UIBase* panel = ref.Get();
    if (!panel) continue;
    panel->PanelEnum = key;
    // A panel registered by one of these calls is not in the copy, so this loop does not
    // initialise it.
    panel->OnInit();
  }
  // Only after the loop, so the start panel's OnOpen finds the controls its OnInit looked up.
  OpenPanel(UIPanelEnum::UIStartPanel);
  SetLogoState();
  if (auto it = AllPanels.find(UIPanelEnum::UILoadingPanel); it != AllPanels.end())
    if (auto* loading = dynamic_cast<UILoadingPanel*>(it->second.Get())) loading->SetProgress(0.5f);
}

void UIManager::OnDestroy() {
  BaseEvent::OnDestroy();
  Instance.Release(this);
}

void UIManager::OpenPanel(UIPanelEnum panelEnum, const PanelArgs& objs) {
  if (auto it = AllPanels.find(panelEnum); it != AllPanels.end()) {
    // An entry whose reference is empty, such as a panel still loading, falls through to
    // InitPanel, which drops the request.
    if (UIBase* panel = it->second.Get()) {
      panel->OnOpen(objs);
      panel->OnPlayAudio(panel->OpenAudio);
      panel->OnUpdateText();
      // Runs over a copy, so a callback may add or remove callbacks; one removed during the round
      // is still called in it. Tokens ascend, so callbacks run in the order they were added.
      for (const auto& [token, call] : std::map<int, PanelCall>(onPanelopen)) call(panelEnum);
      return;
    }
  }
  auto info = UIConfig::UIInfos.find(panelEnum);
  if (info == UIConfig::UIInfos.end()) {
    engine::Log::Error("UIConfig not contain panelName=" + PanelName(panelEnum));
    return;
  }
  // The caller may get control back before the panel exists. Its open callbacks run at the end of
  // the coroutine, so code that needs the panel should wait for them.
  StartCoroutine(InitPanel(info->second, objs));
}

// Both parameters are taken by value: the coroutine outlives the OpenPanel call, and references to
// the caller's arguments would dangle after the first wait.
engine::Routine UIManager::InitPanel(UIInfo info, PanelArgs objs) {
  // Registered already, loaded or loading: a second request while it loads is dropped.
  if (AllPanels.count(info.PanelEnum)) co_return;
  // The empty reference reserves the key during the load. Lookups still give null, but a second
  // InitPanel sees the entry and stops, and DeletePanel can cancel the load by erasing it.
  AllPanels[info.PanelEnum] = {};

  const std::string path = std::string(UIConfig::UIPath) + info.Name;
  auto request = engine::Resources::LoadAsync<engine::Prefab>(path);
  co_await request;
  auto prefab = std::dynamic_pointer_cast<engine::Prefab>(request->asset());
  if (!prefab) {
    engine::Log::Error("UIManager: cannot load the panel template " + path);
    co_return;
  }
  // Deleted while it loaded: nothing to put up.
  if (auto it = AllPanels.find(info.PanelEnum); it == AllPanels.end() || it->second.id() != 0) co_return;
  engine::GameObject* layer = info.Layer >= 0 && info.Layer < 4 ? UILayers[info.Layer].Get() : nullptr;
  if (!layer) {
    engine::Log::Error("UIManager: no layer " + std::to_string(info.Layer) + " for " + info.Name);
    co_return;
  }
  engine::GameObject* copy = engine::GameObject::Instantiate(*prefab, &layer->transform());
  if (!copy) co_return;
  // Named before PanelOn, which uses the copy's name as the component type when the template
  // carries no panel.
  copy->set_name(info.Name);
  PlaceUnder(*copy);
  if (auto* rect = copy->GetComponent<engine::RectTransform>()) {
    rect->SetAnchoredPosition({0, 0});
    rect->sizeDelta = {0, 0};
  }
  UIBase* panel = PanelOn(copy, copy->name());
  if (!panel) co_return;
  panel->PanelEnum = info.PanelEnum;
  panel->PanelName = info.Name;
  panel->OnInit();
  panel->OnUpdateText();
  // Registered only now, so during the panel's own OnInit and first OnUpdateText, GetPanelTrans
  // still returns null for it.
  AllPanels[info.PanelEnum] = panel;

  // Holds the last sibling index given out in the layer, not the number of panels: the first panel
  // loaded into a layer stores 0, the second 1. Built-in panels do not pass through here and are
  // not counted.
  auto count = AllLayerCount.find(info.Layer);
  if (count != AllLayerCount.end()) ++count->second;
  else count = AllLayerCount.emplace(info.Layer, 0).first;
  panel->Setlayer(count->second);

  // A fresh panel gets OnUpdateText before OnOpen, a reopened one after it, so neither method may
  // count on the other having run first.
  panel->OnOpen(objs);
  panel->OnPlayAudio(panel->OpenAudio);
  for (const auto& [token, call] : std::map<int, PanelCall>(onPanelopen)) call(info.PanelEnum);
}

void UIManager::ClosePanel(UIPanelEnum panel) {
  auto it = AllPanels.find(panel);
  UIBase* base = it == AllPanels.end() ? nullptr : it->second.Get();
  if (!base) {
    engine::Log::Warning("UIManager: ClosePanel of a panel not open: " + PanelName(panel));
    return;
  }
  // The entry stays, so the next OpenPanel shows the same panel without loading. A panel already
  // hidden is closed again, and the callbacks run for it too.
  base->OnClose();
  for (const auto& [token, call] : std::map<int, PanelCall>(onPanelclose)) call(panel);
}

void UIManager::DeletePanel(UIPanelEnum panel, bool opennNew) {
  auto it = AllPanels.find(panel);
  if (it == AllPanels.end()) return;
  if (UIBase* base = it->second.Get()) engine::GameObject::Destroy(&base->gameObject());
  // Erased before the callbacks, so one that opens the same panel starts a new load instead of
  // finding the object being destroyed. An entry still loading is erased as well, which tells
  // InitPanel to give up.
  AllPanels.erase(it);
  for (const auto& [token, call] : std::map<int, DeleteCall>(onPaneldelete)) call(panel, opennNew);
  if (auto info = UIConfig::UIInfos.find(panel); info != UIConfig::UIInfos.end())
    if (auto count = AllLayerCount.find(info->second.Layer); count != AllLayerCount.end()) --count->second;
}

void UIManager::OpenOne(UIPanelEnum panelName) {
  // The keys are collected first because close callbacks may change AllPanels. Each live panel is
  // closed, hidden ones and panelName itself included, so the panel asked for goes through OnClose
  // before it opens again.
  std::vector<UIPanelEnum> open;
  for (const auto& [key, ref] : AllPanels)
    if (ref.Get()) open.push_back(key);
  for (UIPanelEnum key : open) ClosePanel(key);
  OpenPanel(panelName);
}

bool UIManager::IsPanelActive(UIPanelEnum enEnum) const {
  UIBase* panel = GetPanelTrans(enEnum);
  // activeInHierarchy also looks at the parents: a panel that is on under a switched-off layer is
  // not active.
  return panel && panel->gameObject().activeInHierarchy();
}

UIBase* UIManager::GetPanelTrans(UIPanelEnum panelName) const {
  auto it = AllPanels.find(panelName);
  return it == AllPanels.end() ? nullptr : it->second.Get();
}

UIBase* UIManager::GetTopBase() const {
  // Top means the highest key in the map's order, not the layer or the place among siblings.
  for (auto it = AllPanels.rbegin(); it != AllPanels.rend(); ++it)
    if (UIBase* panel = it->second.Get(); panel && panel->gameObject().activeInHierarchy()) return panel;
  return nullptr;
}

int UIManager::GetActiveCount() const {
  int count = 0;
  for (const auto& [key, ref] : AllPanels) {
    UIBase* panel = ref.Get();
    if (!panel) continue;
    // The start panel counts as up even while hidden: the level has not begun.
    if (panel->gameObject().activeInHierarchy() || panel->PanelName == "UIStartPanel") ++count;
  }
  return count;
}

int UIManager::GetActivePanelCount() const {
  int count = 0;
  for (const auto& [key, ref] : AllPanels) {
    UIBase* panel = ref.Get();
    // Differs from GetActiveCount in three ways: it ignores the parents' state, leaves out the
    // main panel, and counts the start panel only while that is on. With just the main panel
    // showing and the start panel hidden, GetActiveCount gives 2 and this gives 0.
    if (panel && panel->gameObject().activeSelf() && panel->PanelName != "UIMainPanel") ++count;
  }
  return count;
}

void UIManager::UpdateText() {
  // A copy, since OnUpdateText may open or delete panels. Hidden panels are updated too, and each
  // reference is resolved just before its call.
  const auto panels = AllPanels;
  for (const auto& [key, ref] : panels)
    if (UIBase* panel = ref.Get()) panel->OnUpdateText();
}

bool UIManager::SetAllActive() {
  // Each layer flips by its own alpha, and the result is that of the last layer found; it is false
  // when there are no layers.
  bool shown = false;
  for (const auto& layerRef : UILayers) {
    engine::GameObject* layer = layerRef.Get();
    if (!layer) continue;
    auto* group = layer->GetComponent<engine::CanvasGroup>();
    if (!group) group = layer->AddComponent<engine::CanvasGroup>();
    if (group->alpha >= 1) {
      group->alpha = 0;
      shown = false;
    } else {
      group->alpha = 1;
      engine::GameObject::Destroy(group);
      shown = true;
    }
  }
  return shown;
}

bool UIManager::IsInUI() const {
  // Only the first touch is tested, and without a touch the answer is false.
  if (engine::Input::touchCount() <= 0) return false;
  return engine::EventSystem::IsPointerOverGameObject(engine::Input::GetTouch(0).fingerId);
}

namespace {
// The open, close and delete callbacks draw from one counter, so a token belongs to one map only;
// passing it to the wrong Remove method erases nothing.
int NextToken(int& next) { return next++; }
}  // namespace

int UIManager::AddOpenCall(PanelCall call) {
  const int token = NextToken(nextCallToken_);
  onPanelopen[token] = std::move(call);
  return token;
}
void UIManager::RemoveOpenCall(int token) { onPanelopen.erase(token); }

int UIManager::AddCloseCall(PanelCall call) {
  const int token = NextToken(nextCallToken_);
  onPanelclose[token] = std::move(call);
  return token;
}
void UIManager::RemoveCloseCall(int token) { onPanelclose.erase(token); }

int UIManager::AddDeleteCall(DeleteCall call) {
  const int token = NextToken(nextCallToken_);
  onPaneldelete[token] = std::move(call);
  return token;
}
void UIManager::RemoveDeleteCall(int token) { onPaneldelete.erase(token); }

float UIManager::ScreenPixToUiHeight(int layer, float pixHeight) const {
  if (layer < 0 || layer >= 4 || engine::Screen::height() <= 0) return 0;
  engine::RectTransform* rect = UILayerRects[layer].Get();
  if (!rect) return 0;
  // The division is done in float and gives the share of the screen height: 100 pixels of 2000 on
  // a layer 1000 units high give 0.05 * 1000 = 50. The check above keeps the divisor positive.
  return pixHeight / static_cast<float>(engine::Screen::height()) * rect->rect().height;
}

engine::Vector3 UIManager::WoldPosToRectTransformPos(const engine::Vector3& worldPos, engine::RectTransform* rectTransform) const {
  if (!rectTransform) return {0, 0, 0};
  const engine::Camera* camera = UICamera.Get();
  // Goes from world to screen and back onto the rectangle's plane, with the same camera both ways.
  // The result is again a world position, not one local to the rectangle; zero stands for failure,
  // which a caller cannot tell from a real zero point.
  const engine::Vector2 screen = engine::RectTransformUtility::WorldToScreenPoint(camera, worldPos);
  engine::Vector3 out{0, 0, 0};
  if (!engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(*rectTransform, screen, camera, out)) return {0, 0, 0};
  return out;
}

bool UIManager::IsNormalScreen() const {
  const int w = engine::Screen::width();
  // The opposite of the test in UIBase::OnAdaptation, so the two must change together: 1920 / 1080
  // is 1 and normal, 2400 / 1080 is 2 and not. An unknown width counts as normal.
  return w <= 0 || engine::Screen::height() / w < 2;
}

bool UIManager::IsIpadScreen() const {
  const int h = engine::Screen::height();
  if (h <= 0) return false;
  // Width over height within 0.1 of 3:4: 1536 x 2048 gives 0.75 and passes, 1080 x 1920 gives
  // 0.5625 and does not.
  return std::fabs(static_cast<float>(engine::Screen::width()) / static_cast<float>(h) - 0.75f) <= 0.1f;
}

float UIManager::LiuHaiScreenVal() const {
  // Covers the insets at top and bottom together: a 2400 pixel screen with a safe area 2268 high
  // gives 132.
  return static_cast<float>(engine::Screen::height()) - engine::Screen::safeArea().height;
}

engine::Vector2 UIManager::GetCurSize() const {
  engine::RectTransform* rect = UILayerRects[0].Get();
  return rect ? rect->rect().size() : engine::Vector2{0, 0};
}

std::shared_ptr<engine::Sprite> UIManager::LoadGoodsIcon(const std::string& resName) {
  return LoadRes<engine::Sprite>(std::string(UIConfig::AtlasPath) + "GoodsIcon/", resName);
}

void UIManager::SetLogoState() {
  engine::CanvasGroup* group = LogoGroup.Get();
  if (!group) return;
  engine::GameObject* logo = &group->gameObject();
  engine::Transform* mark = logo->transform().childCount() > 0 ? logo->transform().GetChild(0) : nullptr;
  engine::Sequence seq = engine::DOTween::Sequence();
  seq.AppendInterval(2);
  if (mark) {
    seq.Append(engine::DOScale(*mark, 3.0f, 1));
    // Join starts the fade together with the scaling, so after the 2 s wait both take the same
    // second and the logo is gone after 3 s.
    seq.Join(engine::DOFade(*group, 0, 1));
  } else {
    seq.Append(engine::DOFade(*group, 0, 1));
  }
  engine::ObjectRef<engine::GameObject> logoRef(logo);
  engine::ObjectRef<engine::Transform> markRef(mark);
  seq.SetTarget(logo);
  // Three seconds pass before this runs, so both objects are resolved again. The mark returns to
  // scale 1 once the logo is off, where the jump is not seen.
  seq.OnComplete([logoRef, markRef] {
    if (engine::GameObject* go = logoRef.Get()) go->SetActive(false);
    if (engine::Transform* tr = markRef.Get()) tr->set_localScale({1, 1, 1});
  });
}

void UIManager::LoadBgEffect(const std::string& eftName) { StartCoroutine(LoadBgEffectRoutine(eftName)); }

engine::Routine UIManager::LoadBgEffectRoutine(std::string eftName) {
  // The old effect goes before the new one is loaded, so there is none during the load, nor after
  // a load that fails.
  if (engine::GameObject* old = EffectGo.Get()) engine::GameObject::Destroy(old);
  EffectGo = {};
  const std::string path = "Effects/" + eftName;
  auto request = engine::Resources::LoadAsync<engine::Prefab>(path);
  co_await request;
  auto prefab = std::dynamic_pointer_cast<engine::Prefab>(request->asset());
  if (!prefab) {
    engine::Log::Error("UIManager: cannot load the background effect " + path);
    co_return;
  }
  // Looked up after the wait, since the parent may have gone during the load.
  engine::Transform* parent = EffectTr.Get();
  if (!parent) {
    engine::Log::Error("UIManager: no EffectTr for the background effect " + eftName);
    co_return;
  }
  engine::GameObject* copy = engine::GameObject::Instantiate(*prefab, parent);
  if (!copy) co_return;
  copy->set_name(eftName);
  PlaceUnder(*copy);
  // Above the rest of the layer.
  for (engine::ParticleSystem* ps : copy->GetComponentsInChildren<engine::ParticleSystem>(true)) ps->sortingOrder = 500;
  // Kept so the next LoadBgEffect can destroy this copy.
  EffectGo = copy;
}

void UIManager::Register() {
  // EffectTr is a registered field because no code here assigns it: the scene or template data has
  // to supply the parent for background effects.
  engine::ComponentRegistry::Register<UIManager>("UIManager").Field("EffectTr", &UIManager::EffectTr);
}

}  // namespace cw
