// The interface as packaged: the start scene's UI root and the panel templates hold every control
// the panels look up by name, with the component the panel takes from it; every entrance entry
// animates something of its own panel; the result panels leave their class to the manager; the
// controls of the start and in-level panels sit on screen apart from each other on a 16:9 and a
// tall phone, and leave the playfield free for the tap that starts the level. The committed
// files are what tools/ui/make_ui.py writes.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <typeindex>
#include <vector>

#include "core/assets/Pools.h"
#include "platform/app/Application.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/resources/Prefab.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/serialize/ComponentRegistry.h"
#include "platform/serialize/SceneReader.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/RunProgram.h"
#include "support/TestEngine.h"
#include "ui/UIAniCommon.h"
#include "ui/UIBase.h"
#include "ui/UIManager.h"
#include "ui/UIText.h"

namespace {

using namespace engine;

enum class Needs { Object, Text, Image, FilledBar, Group };

struct Control {
  const char* path;
  Needs needs;
};

struct PanelLayout {
  const char* name;
  const char* where;  // a path under the UI root of the start scene, or a template resource
  bool inRoot;
  std::vector<Control> controls;
};

const std::vector<Control> kSettings = {
    {"Sets", Needs::Object},       {"Sets/SetBtn", Needs::Image},     {"Sets/Child", Needs::Object},
    {"Sets/Child/Sound", Needs::Image}, {"Sets/Child/Shake", Needs::Image}, {"Sets/Child/Back", Needs::Object}};

std::vector<Control> With(std::vector<Control> own, const std::vector<Control>& more) {
  own.insert(own.end(), more.begin(), more.end());
  return own;
}

const std::vector<PanelLayout>& Panels() {
  static const std::vector<PanelLayout> panels = {
      {"UIStartPanel", "UILayer2/UIStartPanel", true,
       With({{"StartBg", Needs::Object}, {"StartBg/Hand", Needs::Object}, {"UIText_Level", Needs::Text},
             {"Coins", Needs::Object}, {"Coins/UIText", Needs::Text}},
            kSettings)},
      {"UIMainPanel", "UILayer2/UIMainPanel", true,
       With({{"Top", Needs::Object}, {"Top/UIText_Level", Needs::Text}, {"TimeImg", Needs::Image},
             {"UIText_Time", Needs::Text}, {"UIText_Level", Needs::Text}, {"Coins", Needs::Object},
             {"Coins/UIText", Needs::Text}, {"Back", Needs::Image}},
            kSettings)},
      {"UILoadingPanel", "UILayer4/UILoadingPanel", true,
       {{"Bg", Needs::Object}, {"Slider", Needs::Object}, {"Slider/Fill", Needs::FilledBar},
        {"Slider/UIText", Needs::Text}, {"WhiteImg", Needs::Image}}},
      {"Logo", "UILayer4/Logo", true, {{"", Needs::Group}}},
      {"UIResultPanel", "UI/Prefab/UIResultPanel", false,
       {{"Coins", Needs::Object}, {"Coins/UIText", Needs::Text}, {"NextButton", Needs::Image}, {"GetCoin", Needs::Object},
        {"GetCoin/UIText", Needs::Text}, {"GetCoin/UIText1", Needs::Text}}},
      {"UILosePanel", "UI/Prefab/UILosePanel", false,
       {{"Coins", Needs::Object}, {"Coins/UIText", Needs::Text}, {"Button", Needs::Image}}},
      {"UIReadyPanel", "UI/Prefab/UIReadyPanel", false, {}},
      {"UIContinuePanel", "UI/Prefab/UIContinuePanel", false, {}},
  };
  return panels;
}

std::string ReadPackaged(const std::string& relative) {
  std::ifstream in(std::string(CHARMWALK_PACKAGE_DIR) + "/" + relative, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

class UILayoutTest : public ::testing::Test {
 protected:
  // The start scene without its GameMain, so nothing starts the game: the root as the file has it.
  void LoadRoot() {
    Json doc = Json::parse(ReadPackaged("Scenes/Start.json"));
    Json objects = Json::array();
    for (const Json& o : doc["objects"])
      if (o.value("name", "") != "GameMain") objects.push_back(o);
    doc["objects"] = objects;
    std::string error;
    ASSERT_TRUE(SceneReader::ReadScene(doc, "Scenes/Start.json", scene_, error)) << error;
    for (GameObject* go : scene_.GetRootGameObjects())
      if (go->name() == "UIRoot") root_ = go;
    ASSERT_TRUE(root_);
  }
  GameObject* Panel(const PanelLayout& p) {
    if (p.inRoot) {
      Transform* t = root_->transform().Find(p.where);
      return t ? &t->gameObject() : nullptr;
    }
    auto prefab = Resources::Load<Prefab>(p.where);
    if (!prefab) return nullptr;
    GameObject* copy = GameObject::Instantiate(*prefab);
    copy->set_name(prefab->name());  // as the manager names it
    copy->transform().SetParent(root_->transform().Find("UILayer3"), false);
    return copy;
  }

  cw::test::TestEngine te_{cw::test::TestEngineOptions{.useDataDir = false}};
  Scene scene_{"Start", 0, ""};
  GameObject* root_ = nullptr;
};

TEST_F(UILayoutTest, EveryControlThePanelsLookUpIsThereWithWhatTheyTakeFromIt) {
  LoadRoot();
  for (const PanelLayout& p : Panels()) {
    GameObject* panel = Panel(p);
    ASSERT_TRUE(panel) << p.name;
    EXPECT_EQ(panel->name(), p.name);
    EXPECT_TRUE(panel->GetComponent<RectTransform>()) << p.name;
    for (const Control& c : p.controls) {
      Transform* t = *c.path ? panel->transform().Find(c.path) : &panel->transform();
      ASSERT_TRUE(t) << p.name << "/" << c.path;
      GameObject& go = t->gameObject();
      EXPECT_TRUE(go.GetComponent<RectTransform>()) << p.name << "/" << c.path;
      switch (c.needs) {
        case Needs::Object: break;
        case Needs::Text: EXPECT_TRUE(go.GetComponent<cw::UIText>()) << p.name << "/" << c.path; break;
        case Needs::Image: EXPECT_TRUE(go.GetComponent<Image>()) << p.name << "/" << c.path; break;
        case Needs::FilledBar: {
          auto* img = go.GetComponent<Image>();
          ASSERT_TRUE(img) << p.name << "/" << c.path;
          EXPECT_EQ(img->type, Image::Type::Filled);
          EXPECT_EQ(img->fillMethod, Image::FillMethod::Horizontal);
          break;
        }
        case Needs::Group: EXPECT_TRUE(go.GetComponent<CanvasGroup>()) << p.name; break;
      }
    }
    // The manager adds the class of a panel by name only when the copy carries no panel; the
    // panels without a class of their own need the plain one, and one that carries its class
    // (to give its sound ids) must carry the right one.
    const std::string name = p.name;
    if (name == "UIReadyPanel" || name == "UIContinuePanel") {
      EXPECT_TRUE(panel->GetComponent<cw::UIBase>()) << name;
    } else if (const cw::UIBase* own = panel->GetComponent<cw::UIBase>()) {
      const engine::ComponentType* type = engine::ComponentRegistry::Find(std::type_index(typeid(*own)));
      EXPECT_TRUE(type && type->name == name) << name << " carries " << (type ? type->name : "an unregistered panel");
    }
    if (name != "Logo") {
      const bool animated = name != "UIReadyPanel" && name != "UIContinuePanel" && name != "UILoadingPanel";
      EXPECT_EQ(panel->GetComponent<cw::UIAniCommon>() != nullptr, animated) << name;
    }
  }
  // The logo's fade grows its first child: the heart image.
  Transform* logo = root_->transform().Find("UILayer4/Logo");
  ASSERT_TRUE(logo && logo->childCount() > 0);
  EXPECT_TRUE(logo->GetChild(0)->GetComponent<Image>());
  // The in-level panel waits hidden; the start panel is shown.
  EXPECT_FALSE(root_->transform().Find("UILayer2/UIMainPanel")->gameObject().activeSelf());
  EXPECT_TRUE(root_->transform().Find("UILayer2/UIStartPanel")->gameObject().activeSelf());
}

TEST_F(UILayoutTest, TheRootIsAReferenceScreenCanvasOfFourFullLayers) {
  LoadRoot();
  auto* canvas = root_->GetComponent<Canvas>();
  ASSERT_TRUE(canvas && root_->GetComponent<cw::UIManager>());
  EXPECT_EQ(canvas->renderMode, Canvas::RenderMode::ScreenSpaceOverlay);
  EXPECT_EQ(canvas->referenceResolution, Vector2(750, 1334));
  EXPECT_FLOAT_EQ(canvas->matchWidthOrHeight, 0.5f);
  ASSERT_EQ(root_->transform().childCount(), 4);
  for (int i = 0; i < 4; ++i) {
    Transform* layer = root_->transform().GetChild(i);
    EXPECT_EQ(layer->gameObject().name(), "UILayer" + std::to_string(i + 1));
    auto* r = layer->GetComponent<RectTransform>();
    ASSERT_TRUE(r) << i;
    EXPECT_EQ(r->anchorMin, Vector2(0, 0));
    EXPECT_EQ(r->anchorMax, Vector2(1, 1));
    EXPECT_EQ(r->sizeDelta, Vector2(0, 0));
  }
  bool camera = false;
  for (GameObject* go : scene_.GetRootGameObjects()) camera |= go->name() == "UICamera";
  EXPECT_TRUE(camera);
}

TEST_F(UILayoutTest, EveryEntranceEntryAnimatesAPartOfItsOwnPanel) {
  LoadRoot();
  int entries = 0;
  for (const PanelLayout& p : Panels()) {
    GameObject* panel = Panel(p);
    ASSERT_TRUE(panel) << p.name;
    auto* ani = panel->GetComponent<cw::UIAniCommon>();
    if (!ani) continue;
    EXPECT_FALSE(ani->AniGrousps.empty()) << p.name;
    for (size_t i = 0; i < ani->AniGrousps.size(); ++i) {
      const cw::UIAniInfo& e = ani->AniGrousps[i];
      const std::string where = std::string(p.name) + " entry " + std::to_string(i);
      ++entries;
      // A fade needs the graphic, every other kind the transform: the other one animates nothing.
      if (e.AniEnum == cw::UIAniEnum::Alpha) {
        ASSERT_TRUE(e.AniGraphic) << where;
        EXPECT_TRUE(e.AniGraphic->transform().IsChildOf(&panel->transform())) << where;
      } else {
        ASSERT_TRUE(e.AniTarget) << where;
        EXPECT_TRUE(e.AniTarget->IsChildOf(&panel->transform())) << where;
      }
      EXPECT_GT(e.AniTime, 0) << where;
      if (e.LoopType == cw::AniLoopType::Once && e.AniEnum == cw::UIAniEnum::Scale) {
        EXPECT_EQ(e.ScaleTo, Vector3(1, 1, 1)) << where;  // it ends where the layout put it
      }
    }
  }
  EXPECT_GT(entries, 20);
}

TEST_F(UILayoutTest, ThePoolKeepsEightCoinsForTheBurst) {
  auto prefab = Resources::Load<Prefab>("Prefab/Pool");
  ASSERT_TRUE(prefab);
  GameObject* go = GameObject::Instantiate(*prefab);
  auto* pools = go->GetComponent<cw::Pools>();
  ASSERT_TRUE(pools);
  cw::Pool* bin = pools->BinByName("UIDiamond");
  ASSERT_TRUE(bin);
  EXPECT_GE(bin->InstancesToPreallocate, 8);
  GameObject* coin = bin->Spawn();
  ASSERT_TRUE(coin);
  EXPECT_TRUE(coin->GetComponent<Image>() && coin->GetComponent<Image>()->sprite);
  EXPECT_FALSE(coin->GetComponent<Image>()->raycastTarget);  // a flying coin never takes a tap
}

struct ScreenSize {
  int w, h;
};

// The controls' screen rectangles after their entrances have played.
class UIScreenLayoutTest : public UILayoutTest, public ::testing::WithParamInterface<ScreenSize> {
 protected:
  void SetUp() override {
    saved_ = Screen::MutableState();
    Screen::MutableState().width = GetParam().w;
    Screen::MutableState().height = GetParam().h;
  }
  void TearDown() override { Screen::MutableState() = saved_; }
  Screen::State saved_;
};

Rect ScreenRect(GameObject& go) {
  auto corners = go.GetComponent<RectTransform>()->GetWorldCorners();
  return Rect(corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y);
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

TEST_P(UIScreenLayoutTest, TheControlsOfThePlayPanelsAreOnScreenApartAndLeaveThePlayfieldFree) {
  LoadRoot();
  root_->transform().Find("UILayer4")->gameObject().SetActive(false);  // the loading cover and logo gone
  for (const char* name : {"UIStartPanel", "UIMainPanel"}) {
    for (const char* other : {"UIStartPanel", "UIMainPanel"})
      root_->transform().Find(std::string("UILayer2/") + other)->gameObject().SetActive(std::string(other) == name);
    GameObject& panel = root_->transform().Find(std::string("UILayer2/") + name)->gameObject();
    if (auto* ani = panel.GetComponent<cw::UIAniCommon>()) ani->PlayForward();
    te_.Step(300);

    const Rect screen(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    std::vector<std::pair<std::string, Rect>> controls;
    for (Graphic* g : panel.GetComponentsInChildren<Graphic>()) {
      if (!g->raycastTarget || !g->isActiveAndEnabled()) continue;
      const Rect r = ScreenRect(g->gameObject());
      const std::string path = g->transform().GetPath();
      EXPECT_TRUE(r.xMin() >= 0 && r.yMin() >= 0 && r.xMax() <= screen.width && r.yMax() <= screen.height) << path;
      // A tap in the middle of the playfield is nobody's: it starts the level.
      EXPECT_FALSE(g->Raycast({screen.width / 2, screen.height * 0.45f})) << path;
      controls.emplace_back(path, r);
    }
    EXPECT_GE(controls.size(), 2u) << name;
    for (size_t i = 0; i < controls.size(); ++i)
      for (size_t j = i + 1; j < controls.size(); ++j)
        EXPECT_FALSE(Overlap(controls[i].second, controls[j].second)) << controls[i].first << " and " << controls[j].first;
  }
}

INSTANTIATE_TEST_SUITE_P(Phones, UIScreenLayoutTest, ::testing::Values(ScreenSize{540, 960}, ScreenSize{1080, 2340}),
                         [](const auto& info) { return std::to_string(info.param.w) + "x" + std::to_string(info.param.h); });

TEST(UILayoutFiles, TheCommittedLayoutIsWhatTheGeneratorWrites) {
  const auto out = cw::test::RunShell("python3 " CHARMWALK_SOURCE_DIR "/tools/ui/make_ui.py --check");
  EXPECT_EQ(out.code, 0) << out.text;
}

}  // namespace
