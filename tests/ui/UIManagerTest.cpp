// UIManager: panels from templates load once and open over frames, registered panels re-open
// without loading, drawing order within a layer, the counts the level flow asks, unknown and
// missing panels, the start-up hand-over and the logo fade.
#include "ui/UIManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/app/Application.h"
#include "platform/log/LogCapture.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/resources/Resources.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "ui/UIRootFixture.h"

namespace cw {
namespace {

using test::PanelCalls;
using Calls = std::vector<std::string>;

class UIManagerTest : public test::UIRootFixture {
 protected:
  // Counts direct children of one layer by object name, adding each comparison as 0 or 1. It looks
  // at the scene itself, so it catches a duplicate copy that the manager's own register would not
  // show.
  int CopiesUnder(int layer, const std::string& name) const {
    int n = 0;
    for (engine::Transform* child : Layer(layer).children()) n += child->gameObject().name() == name;
    return n;
  }
};

// The second open comes while the first is still loading. It must neither start another load nor
// replace the waiting arguments, so OnOpen gets 12,3 and the values 99,9 are dropped.
TEST_F(UIManagerTest, TwoOpensInOneFrameLoadOnceAndOpenOnceWithTheFirstArguments) {
  std::vector<UIPanelEnum> opened;
  manager->AddOpenCall([&](UIPanelEnum e) { opened.push_back(e); });
  manager->OpenPanel(UIPanelEnum::UIResultPanel, {12, 3});
  manager->OpenPanel(UIPanelEnum::UIResultPanel, {99, 9});
  // The open call returns before the panel is up.
  EXPECT_EQ(manager->GetPanelTrans(UIPanelEnum::UIResultPanel), nullptr);
  // A panel that is still loading counts as neither registered nor active, so callers must be
  // ready for a null panel right after opening.
  EXPECT_FALSE(manager->IsPanelActive(UIPanelEnum::UIResultPanel));
  Seconds(0.1f);

  EXPECT_EQ(engine::Resources::LoadCount("UI/Prefab/UIResultPanel"), 1);
  EXPECT_EQ(CopiesUnder(2, "UIResultPanel"), 1);
  // A fresh load refreshes its texts before it opens.
  EXPECT_EQ(PanelCalls(), (Calls{"UIResultPanel OnInit", "UIResultPanel OnUpdateText", "UIResultPanel OnOpen 12,3"}));
  // The open callback, like OnOpen, runs once for the two requests.
  EXPECT_EQ(opened, (std::vector<UIPanelEnum>{UIPanelEnum::UIResultPanel}));
  UIBase* panel = manager->GetPanelTrans(UIPanelEnum::UIResultPanel);
  ASSERT_TRUE(panel);
  EXPECT_TRUE(manager->IsPanelActive(UIPanelEnum::UIResultPanel));
  EXPECT_EQ(panel->PanelName, "UIResultPanel");
  EXPECT_EQ(panel->PanelEnum, UIPanelEnum::UIResultPanel);
  // It fills what its anchors give, whatever the template's offsets were.
  auto* rect = panel->GetComponent<engine::RectTransform>();
  // With zero offset and zero size delta the rectangle equals its anchor area, here the full 750
  // by 1334 layer.
  EXPECT_EQ(rect->anchoredPosition, engine::Vector2(0, 0));
  EXPECT_EQ(rect->sizeDelta, engine::Vector2(0, 0));
  EXPECT_NEAR(rect->size().x, 750, 0.5f);
  EXPECT_NEAR(rect->size().y, 1334, 0.5f);
}

// The order of calls differs by route: a fresh load runs OnUpdateText before OnOpen, a re-open
// runs it after. OnInit belongs to the load and is not repeated.
TEST_F(UIManagerTest, AClosedPanelReopensWithoutLoadingAndRefreshesItsTextsAfterOpening) {
  manager->OpenPanel(UIPanelEnum::UILosePanel, {1});
  Seconds(0.05f);
  std::vector<UIPanelEnum> closed;
  manager->AddCloseCall([&](UIPanelEnum e) { closed.push_back(e); });
  manager->ClosePanel(UIPanelEnum::UILosePanel);
  EXPECT_FALSE(manager->IsPanelActive(UIPanelEnum::UILosePanel));
  // The close callback has already run when ClosePanel returns, as no frame is stepped in between.
  EXPECT_EQ(closed, (std::vector<UIPanelEnum>{UIPanelEnum::UILosePanel}));
  // Drops the calls of the first opening, so the list below holds only what the re-open does.
  PanelCalls().clear();

  manager->OpenPanel(UIPanelEnum::UILosePanel, {2});
  // Registered panels open within the call.
  EXPECT_EQ(PanelCalls(), (Calls{"UILosePanel OnOpen 2", "UILosePanel OnUpdateText"}));
  EXPECT_TRUE(manager->IsPanelActive(UIPanelEnum::UILosePanel));
  Seconds(0.05f);
  // Closing only hides the panel. The load count stays at 1 and the layer keeps its single copy,
  // which the second open shows again.
  EXPECT_EQ(engine::Resources::LoadCount("UI/Prefab/UILosePanel"), 1);
  EXPECT_EQ(CopiesUnder(2, "UILosePanel"), 1);
}

TEST_F(UIManagerTest, PanelsLoadedIntoALayerTakeTheNextPlaceAndADeleteGivesOneBack) {
  std::vector<std::pair<UIPanelEnum, bool>> deleted;
  manager->AddDeleteCall([&](UIPanelEnum e, bool openNew) { deleted.emplace_back(e, openNew); });
  // Looks the panel up on every call, because a deleted and reloaded panel is a different object.
  // It must be registered, as the pointer is not checked.
  auto index = [&](UIPanelEnum e) { return manager->GetPanelTrans(e)->transform().GetSiblingIndex(); };
  for (UIPanelEnum e : {UIPanelEnum::UIResultPanel, UIPanelEnum::UILosePanel, UIPanelEnum::UIContinuePanel}) {
    manager->OpenPanel(e);
    // Each panel is given time to arrive before the next is asked for, so that the order of
    // loading is fixed and the places 0, 1 and 2 can be expected.
    Seconds(0.05f);
  }
  EXPECT_EQ(index(UIPanelEnum::UIResultPanel), 0);
  EXPECT_EQ(index(UIPanelEnum::UILosePanel), 1);
  EXPECT_EQ(index(UIPanelEnum::UIContinuePanel), 2);
  // The value is the place of the topmost panel, not the number of panels: three panels give 2,
  // and after the delete two panels give 1.
  EXPECT_EQ(manager->AllLayerCount.at(2), 2);

  manager->DeletePanel(UIPanelEnum::UILosePanel, true);
  EXPECT_EQ(manager->GetPanelTrans(UIPanelEnum::UILosePanel), nullptr);
  // The callback passes on the second argument of DeletePanel unchanged, here true.
  EXPECT_EQ(deleted, (std::vector<std::pair<UIPanelEnum, bool>>{{UIPanelEnum::UILosePanel, true}}));
  // The register, the callback and the layer count change within the call, but the object leaves
  // the layer only when the frame ends, hence the step before counting copies.
  EXPECT_EQ(manager->AllLayerCount.at(2), 1);
  world->Step();
  EXPECT_EQ(CopiesUnder(2, "UILosePanel"), 0);

  // Loaded again from its template, on top of the two left.
  manager->OpenPanel(UIPanelEnum::UILosePanel);
  Seconds(0.05f);
  // A delete, unlike a close, forgets the panel, so opening it again loads the template a second
  // time.
  EXPECT_EQ(engine::Resources::LoadCount("UI/Prefab/UILosePanel"), 2);
  EXPECT_EQ(index(UIPanelEnum::UIResultPanel), 0);
  // The continue panel moved from place 2 to 1 when the losing panel went, which leaves 2 free for
  // the reloaded one.
  EXPECT_EQ(index(UIPanelEnum::UIContinuePanel), 1);
  EXPECT_EQ(index(UIPanelEnum::UILosePanel), 2);
  EXPECT_EQ(manager->AllLayerCount.at(2), 2);

  // Deleting what is not registered changes nothing.
  manager->DeletePanel(UIPanelEnum::UIReadyPanel, false);
  // The one entry is from the delete above; an unregistered panel does not reach the callback.
  EXPECT_EQ(deleted.size(), 1u);
}

TEST_F(UIManagerTest, ActiveCountsTheHiddenStartPanelAndThePanelCountLeavesTheInLevelOneOut) {
  // Up after set-up: the loading panel and the start panel; the in-level panel is closed.
  EXPECT_FALSE(manager->IsPanelActive(UIPanelEnum::UIMainPanel));
  // Both counts start at 2 and then part. Closing the start panel leaves the active count at 2,
  // since it is counted even when hidden, and lowers the panel count to 1. Opening the in-level
  // panel raises only the active count, to 3.
  EXPECT_EQ(manager->GetActiveCount(), 2);
  EXPECT_EQ(manager->GetActivePanelCount(), 2);

  manager->ClosePanel(UIPanelEnum::UIStartPanel);
  EXPECT_EQ(manager->GetActiveCount(), 2);
  EXPECT_EQ(manager->GetActivePanelCount(), 1);

  manager->OpenPanel(UIPanelEnum::UIMainPanel);
  EXPECT_EQ(manager->GetActiveCount(), 3);
  EXPECT_EQ(manager->GetActivePanelCount(), 1);
  // The last registered that is up, in the order of the panels' numbers.
  EXPECT_EQ(manager->GetTopBase(), manager->GetPanelTrans(UIPanelEnum::UILoadingPanel));
  // The loading panel was on top although the in-level one was opened later, because the panels'
  // numbers decide and not the time of opening. With it closed, the next one down is found.
  manager->ClosePanel(UIPanelEnum::UILoadingPanel);
  EXPECT_EQ(manager->GetTopBase(), manager->GetPanelTrans(UIPanelEnum::UIMainPanel));
}

TEST_F(UIManagerTest, OpenOneClosesEveryOtherPanel) {
  manager->OpenPanel(UIPanelEnum::UIResultPanel);
  // The result panel must have arrived before OpenOne, or there would be nothing of it to close.
  Seconds(0.05f);
  // The in-level panel is already registered, so it opens within the call and can be checked
  // without a step.
  manager->OpenOne(UIPanelEnum::UIMainPanel);
  EXPECT_TRUE(manager->IsPanelActive(UIPanelEnum::UIMainPanel));
  for (UIPanelEnum e : {UIPanelEnum::UIResultPanel, UIPanelEnum::UIStartPanel, UIPanelEnum::UILoadingPanel})
    EXPECT_FALSE(manager->IsPanelActive(e)) << PanelName(e);
}

TEST_F(UIManagerTest, APanelTheConfigDoesNotKnowIsRefusedWithItsName) {
  // The loading panel is only ever the root's; once gone, it cannot be opened again.
  manager->DeletePanel(UIPanelEnum::UILoadingPanel, false);
  world->Step();
  manager->OpenPanel(UIPanelEnum::UILoadingPanel);
  // Several frames pass so that a load begun by mistake would have time to show up in the lookup
  // below.
  world->Step(5);
  EXPECT_TRUE(world->log().Has(engine::LogLevel::Error, "UIConfig not contain panelName=UILoadingPanel"));
  EXPECT_EQ(manager->GetPanelTrans(UIPanelEnum::UILoadingPanel), nullptr);
}

TEST_F(UIManagerTest, AMissingTemplateIsLoggedOnceAndLaterOpensAreDropped) {
  // The file is removed after the fixture has built its package and before the first open, so the
  // panel is known to the config but its template cannot be loaded.
  std::filesystem::remove(package.path() / "Resources/UI/Prefab/UIContinuePanel.json");
  manager->OpenPanel(UIPanelEnum::UIContinuePanel);
  Seconds(0.05f);
  // The failed load left its entry in AllPanels, so this open is taken as one already under way
  // and ends without a second load or log line.
  manager->OpenPanel(UIPanelEnum::UIContinuePanel);
  Seconds(0.05f);
  int lines = 0;
  for (const auto& line : world->log().Lines())
    lines += line.level == engine::LogLevel::Error && line.text.find("UI/Prefab/UIContinuePanel") != std::string::npos;
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(manager->GetPanelTrans(UIPanelEnum::UIContinuePanel), nullptr);
  // The entry exists while GetPanelTrans gives null, so a key in AllPanels does not prove that a
  // panel is there to use.
  EXPECT_EQ(manager->AllPanels.count(UIPanelEnum::UIContinuePanel), 1u);  // still "loading"
}

TEST_F(UIManagerTest, ATemplateWithoutAPanelGetsTheClassOfItsName) {
  manager->OpenPanel(UIPanelEnum::UIReadyPanel, {5});
  Seconds(0.05f);
  UIBase* panel = manager->GetPanelTrans(UIPanelEnum::UIReadyPanel);
  // The cast checks the exact class that was added, not just that some panel exists; this template
  // brings none of its own.
  ASSERT_TRUE(dynamic_cast<test::ReadyProbe*>(panel));
  EXPECT_EQ(&panel->transform().parent()->gameObject(), manager->UILayers[3].Get());
  EXPECT_EQ(PanelCalls().back(), "UIReadyPanel OnOpen 5");
}

TEST_F(UIManagerTest, DataLoadEndInitialisesEveryPanelOpensTheStartPanelAndFadesTheLogo) {
  manager->OnDataLoadEnd();
  // Both panels are initialised before the start panel opens, so its OnOpen can count on the
  // others being ready. As it is already registered, it follows the re-open order, with the texts
  // last.
  EXPECT_EQ(PanelCalls(), (Calls{"UIMainPanel OnInit", "UIStartPanel OnInit", "UIStartPanel OnOpen", "UIStartPanel OnUpdateText"}));
  EXPECT_EQ(manager->GetPanelTrans(UIPanelEnum::UIMainPanel)->PanelEnum, UIPanelEnum::UIMainPanel);
  EXPECT_EQ(manager->GetPanelTrans(UIPanelEnum::UIStartPanel)->PanelEnum, UIPanelEnum::UIStartPanel);

  engine::CanvasGroup* logo = manager->LogoGroup.Get();
  ASSERT_TRUE(logo);
  // The group carries the fading alpha, while its first child is the part that grows.
  engine::Transform* mark = logo->transform().GetChild(0);
  // The times add up: at 1.95 s nothing has moved yet, at 2.5 s the fade is under way, and by 3.1
  // s it is over and the logo is switched off.
  Seconds(1.95f);
  EXPECT_EQ(logo->alpha, 1);
  EXPECT_EQ(mark->localScale().x, 1);
  Seconds(0.55f);  // half-way through the fade
  EXPECT_GT(logo->alpha, 0.1f);
  EXPECT_LT(logo->alpha, 0.9f);
  EXPECT_GT(mark->localScale().x, 1.2f);
  EXPECT_LT(mark->localScale().x, 2.8f);
  Seconds(0.6f);
  EXPECT_FALSE(logo->gameObject().activeSelf());
  // The mark grew during the fade but is back at scale 1 once hidden, so showing the logo again
  // would start from its normal size.
  EXPECT_EQ(mark->localScale(), engine::Vector3(1, 1, 1));
}

TEST_F(UIManagerTest, HidingAllLayersAndShowingThemAgain) {
  // Each call flips the state and returns the new one, false for hidden and true for shown. Hiding
  // works through a CanvasGroup with alpha 0 on each of the four layers.
  EXPECT_FALSE(manager->SetAllActive());
  for (int i = 0; i < 4; ++i) EXPECT_EQ(manager->UILayers[i]->GetComponent<engine::CanvasGroup>()->alpha, 0);
  EXPECT_TRUE(manager->SetAllActive());
  // Showing removes the CanvasGroup instead of setting its alpha to 1, and the removal is complete
  // only after a frame.
  world->Step();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(manager->UILayers[i]->GetComponent<engine::CanvasGroup>(), nullptr);
}


TEST_F(UIManagerTest, ASubTemplateArrivesUnderItsParentFillingItAndThePanelIsTold) {
  manager->OpenPanel(UIPanelEnum::UIResultPanel);
  Seconds(0.05f);
  UIBase* panel = manager->GetPanelTrans(UIPanelEnum::UIResultPanel);
  engine::Transform* into = panel->transform().Find("Btn");
  // Clears the calls of the outer panel's own opening, so an empty list after InitPanel proves
  // that nothing arrived within the call.
  PanelCalls().clear();
  panel->InitPanel("UI/Prefab/", "UILosePanel", into, {7});
  EXPECT_TRUE(PanelCalls().empty());  // it arrives on a later frame
  Seconds(0.05f);
  ASSERT_FALSE(PanelCalls().empty());
  // The outer panel gets the notice, with the template's name, the parent it was put under and the
  // arguments. It is the last call, after the copy is in place.
  EXPECT_EQ(PanelCalls().back(), "UIResultPanel OnLoadSucess UILosePanel Btn 7");
  engine::Transform* copy = into->Find("UILosePanel");
  ASSERT_TRUE(copy);
  auto* rect = copy->gameObject().GetComponent<engine::RectTransform>();
  EXPECT_EQ(rect->anchoredPosition, engine::Vector2(0, 0));
  EXPECT_EQ(rect->sizeDelta, engine::Vector2(0, 0));
  // The copy fills its parent and not the layer, so it takes the button's 200 by 100.
  EXPECT_EQ(rect->size(), engine::Vector2(200, 100));
}

TEST_F(UIManagerTest, ABackgroundEffectReplacesTheLastOneAndDrawsAboveTheLayer) {
  engine::GameObject* holder = engine::GameObject::Create("Effects", &Layer(0));
  // The test supplies the parent for effects itself, as LoadBgEffect places the loaded copy under
  // EffectTr.
  manager->EffectTr = &holder->transform();
  manager->LoadBgEffect("Sparkle");
  Seconds(0.05f);
  engine::GameObject* first = manager->EffectGo.Get();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->name(), "Sparkle");
  EXPECT_EQ(first->transform().parent(), &holder->transform());
  EXPECT_EQ(first->transform().localPosition(), engine::Vector3(0, 0, 0));
  // Inactive children are searched too, so each of the two particle systems must carry the order
  // 500, not just the visible ones.
  for (auto* ps : first->GetComponentsInChildren<engine::ParticleSystem>(true)) EXPECT_EQ(ps->sortingOrder, 500);
  EXPECT_EQ(first->GetComponentsInChildren<engine::ParticleSystem>(true).size(), 2u);

  manager->LoadBgEffect("Sparkle");
  Seconds(0.05f);
  EXPECT_NE(manager->EffectGo.Get(), nullptr);
  // One child after loading the same effect twice means that the earlier copy was destroyed and
  // not left underneath.
  EXPECT_EQ(holder->transform().childCount(), 1);

  // The old effect goes even when the new one cannot be loaded, leaving EffectGo null and an error
  // with the path.
  manager->LoadBgEffect("Nothing");
  Seconds(0.05f);
  EXPECT_EQ(manager->EffectGo.Get(), nullptr);
  EXPECT_TRUE(world->log().HasFragment(engine::LogLevel::Error, "Effects/Nothing"));
}

TEST_F(UIManagerTest, ScreenPixelsToLayerUnitsAndTheNotch) {
  struct Case {
    int w, h;
    float safeHeight;
    float pix, notch;
  };
  // The second case leaves 2340 - 2250 = 90 pixels outside the safe area, and that is the notch
  // value, in screen pixels and not layer units. In the first the safe area is the full height, so
  // it is 0.
  for (const Case& c : {Case{750, 1334, 1334, 100, 0}, Case{1080, 2340, 2250, 234, 90}}) {
    engine::Screen::MutableState().width = c.w;
    engine::Screen::MutableState().height = c.h;
    engine::Screen::set_safeArea(engine::Rect(0, 0, static_cast<float>(c.w), c.safeHeight));
    // The layers take their new size from the changed screen only when a frame runs, so the height
    // below must be read after it.
    world->Step();
    // Read afresh for each screen, as it is the scale of the conversion: 234 of 2340 pixels must
    // give a tenth of this height.
    const float layerHeight = manager->UILayerRects[0]->rect().height;
    // A tenth of the screen's height is a tenth of the layer's.
    EXPECT_NEAR(manager->ScreenPixToUiHeight(0, c.pix), c.pix / c.h * layerHeight, 1e-3f);
    EXPECT_NEAR(manager->LiuHaiScreenVal(), c.notch, 1e-3f);
    EXPECT_EQ(manager->GetCurSize(), manager->UILayerRects[0]->rect().size());
  }
  // The safe area is global state, so it is cleared to keep this notch out of later tests.
  engine::Screen::ClearSafeArea();
}

}  // namespace
}  // namespace cw
