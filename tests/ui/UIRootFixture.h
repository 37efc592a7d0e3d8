// A start scene with the interface root as the game has it (the camera, four full-screen layers,
// the built-in panels under "UILayer2", the loading panel and the logo under "UILayer4"), panel
// templates in a small package, and probe panels that note their lifecycle calls. The screen is
// the 750 x 1334 reference, so canvas units are pixels and pointer positions read as layout.
#pragma once

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/assets/AssetManager.h"
#include "platform/app/Application.h"
#include "platform/object/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "support/TestEngine.h"
#include "ui/UIBase.h"
#include "ui/UIManager.h"

namespace cw::test {

// What the probe panels were told, in order: "UIResultPanel OnOpen 1,2".
inline std::vector<std::string>& PanelCalls() {
  static std::vector<std::string> calls;
  return calls;
}

class ProbePanel : public UIBase {
 public:
  void OnInit() override { Note("OnInit"); }
  void OnOpen(const PanelArgs& objs) override {
    std::string args;
    for (const std::any& a : objs)
      if (const int* n = std::any_cast<int>(&a)) args += (args.empty() ? "" : ",") + std::to_string(*n);
    Note("OnOpen" + (args.empty() ? "" : " " + args));
    UIBase::OnOpen(objs);
  }
  void OnClose() override {
    Note("OnClose");
    UIBase::OnClose();
  }
  void OnUpdateText() override { Note("OnUpdateText"); }
  void OnLoadSucess(const std::string& pName, engine::GameObject* go, const PanelArgs& objs) override {
    Note("OnLoadSucess " + pName + " " + (go ? go->transform().parent()->gameObject().name() : "none") + " " +
         std::to_string(objs.empty() ? -1 : std::any_cast<int>(objs[0])));
  }
  void Note(const std::string& what) { PanelCalls().push_back(gameObject().name() + " " + what); }
};

// A template panel whose class is only found by its name (the template carries no panel).
class ReadyProbe : public ProbePanel {};

inline std::string StretchRect(const std::string& extra = "") {
  return R"({"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0])" + extra + "}}";
}

inline std::string RootScene() {
  return R"({"name": "Start", "objects": [
    {"name": "UICamera", "components": [{"type": "Camera"}]},
    {"name": "UIRoot", "layer": "UI", "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "UIManager"}],
     "children": [
      {"name": "UILayer1", "components": [)" + StretchRect() + R"(]},
      {"name": "UILayer2", "components": [)" + StretchRect() + R"(], "children": [
        {"name": "UIMainPanel", "active": false, "components": [)" + StretchRect() +
         R"(, {"type": "ProbePanel", "fields": {"PanelName": "UIMainPanel"}}]},
        {"name": "UIStartPanel", "components": [)" + StretchRect() +
         R"(, {"type": "ProbePanel", "fields": {"PanelName": "UIStartPanel"}}]}]},
      {"name": "UILayer3", "components": [)" + StretchRect() + R"(]},
      {"name": "UILayer4", "components": [)" + StretchRect() + R"(], "children": [
        {"name": "UILoadingPanel", "components": [)" + StretchRect() + R"(]},
        {"name": "Logo", "components": [)" + StretchRect() + R"(, {"type": "CanvasGroup"}], "children": [
          {"name": "Mark", "components": [{"type": "RectTransform"}, {"type": "Image", "fields": {"raycastTarget": false}}]}]}]}]}]})";
}

// A panel template: a rectangle set off from where the manager puts it, a probe panel (or none)
// and a 200 x 100 button "Btn" at the centre with a child "Face".
inline std::string PanelTemplate(const std::string& name, bool withPanel = true) {
  return R"({"object": {"name": ")" + name + R"(", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [30, 40], "sizeDelta": [-50, -60]}})" +
         std::string(withPanel ? R"(, {"type": "ProbePanel"})" : "") + R"(],
    "children": [{"name": "Btn", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [200, 100]}}, {"type": "Image"}],
      "children": [{"name": "Face", "components": [{"type": "RectTransform"}]}]}]}})";
}

class UIRootFixture : public ::testing::Test {
 protected:
  explicit UIRootFixture(const std::function<void(TestPackage&)>& addContent = {}) {
    PanelCalls().clear();
    package.AddScene("Start", RootScene());
    package.AddTemplate("UI/Prefab/UIResultPanel", PanelTemplate("UIResultPanel"));
    package.AddTemplate("UI/Prefab/UILosePanel", PanelTemplate("UILosePanel"));
    package.AddTemplate("UI/Prefab/UIContinuePanel", PanelTemplate("UIContinuePanel"));
    package.AddTemplate("UI/Prefab/UIReadyPanel", PanelTemplate("UIReadyPanel", false));
    package.AddTemplate("Effects/Sparkle", R"({"object": {"name": "Sparkle", "position": [5, 5, 5], "components": [{"type": "ParticleSystem"}],
        "children": [{"name": "Trail", "components": [{"type": "ParticleSystem"}]}]}})");
    if (addContent) addContent(package);
    world = std::make_unique<TestEngine>(TestEngineOptions{.packageDir = package.path()});
    engine::Screen::MutableState().width = 750;
    engine::Screen::MutableState().height = 1334;
    engine::Application::set_targetFrameRate(100);  // as the game runs: 0.01 s frames
    UIBase::RegisterPanel<ProbePanel>("ProbePanel");
    UIBase::RegisterPanel<ReadyProbe>("UIReadyPanel");
    world->engine().sceneManager().LoadSceneNow(0);
    engine::GameObject* startUp = engine::GameObject::Create("GameMain");
    engine::GameObject::DontDestroyOnLoad(startUp);
    engine::GameObject::Create("AssetManager", &startUp->transform())->AddComponent<AssetManager>();
    manager = engine::GameObject::Find("UIRoot")->GetComponent<UIManager>();
    manager->OnInit();
    world->Step();
    PanelCalls().clear();
  }
  ~UIRootFixture() override { world.reset(); }

  ProbePanel* Panel(UIPanelEnum e) const { return dynamic_cast<ProbePanel*>(manager->GetPanelTrans(e)); }
  engine::Transform& Layer(int i) const { return manager->UILayers[i]->transform(); }
  void Seconds(float s) { world->Step(static_cast<int>(s * 100 + 0.5f)); }

  TestPackage package;
  std::unique_ptr<TestEngine> world;
  UIManager* manager = nullptr;
};

}  // namespace cw::test
