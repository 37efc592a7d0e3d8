// UIBase: buttons wired by the helpers answer a real press and release, the press shrinks the
// chosen target; screen-shape rules; whether a touch is on the interface.
#include "ui/UIBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/Application.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"
#include "ui/EventTriggerListener.h"
#include "ui/UIRootFixture.h"

namespace cw {
namespace {

using test::PanelCalls;

class UIBaseTest : public test::UIRootFixture {
 protected:
  // OpenPanel returns before a panel loaded from its template is up, so two frames pass before it
  // is looked up. The result is null if the panel did not arrive, which is why callers assert it.
  UIBase* OpenResult() {
    manager->OpenPanel(UIPanelEnum::UIResultPanel);
    world->Step(2);
    return manager->GetPanelTrans(UIPanelEnum::UIResultPanel);
  }
  // The injected press is only seen when a frame runs, so each helper steps once and the caller
  // can check the outcome straight away.
  void Down(engine::Vector2 p) {
    engine::Input::InjectPointerDown(p);
    world->Step();
  }
  void Up(engine::Vector2 p) {
    engine::Input::InjectPointerUp(p);
    world->Step();
  }
  // Half of the 750 by 1334 screen, a point that lies on the result panel's button.
  const engine::Vector2 centre{375, 667};
};

TEST_F(UIBaseTest, AClickReachesTheCallbackAndThePressShrinksItsTarget) {
  struct Case {
    bool isChild;
    const char* shrinks;
    const char* stays;
  };
  // With isChild false the button itself shrinks and its Face keeps its own scale; with true the
  // Face shrinks and the button stays. Both scales are read locally, so a shrunken parent does not
  // show in the child's value.
  for (const Case& c : {Case{false, "Btn", "Btn/Face"}, Case{true, "Btn/Face", "Btn"}}) {
    UIBase* panel = OpenResult();
    ASSERT_TRUE(panel);
    engine::GameObject* btn = &panel->transform().Find("Btn")->gameObject();
    engine::Transform& pressed = *panel->transform().Find(c.shrinks);
    engine::Transform& other = *panel->transform().Find(c.stays);
    std::vector<engine::GameObject*> clicks;
    panel->AddClickEvent(btn, [&](engine::GameObject* go) { clicks.push_back(go); }, true, c.isChild);

    Down(centre);
    // A tenth of a second is enough for the press to reach its full 0.9 scale, and the same wait
    // after the release brings it back to 1.
    Seconds(0.1f);
    EXPECT_NEAR(pressed.localScale().x, 0.9f, 1e-4f) << c.shrinks;
    EXPECT_EQ(other.localScale().x, 1) << c.stays;
    EXPECT_TRUE(clicks.empty());  // a press is not a click
    Up(centre);
    EXPECT_EQ(clicks, std::vector<engine::GameObject*>{btn});
    Seconds(0.1f);
    EXPECT_NEAR(pressed.localScale().x, 1.0f, 1e-4f) << c.shrinks;
    // The second case needs a newly loaded panel, with no listener and no scale left from the
    // first. It also drops the callback, which refers to this pass's clicks vector.
    manager->DeletePanel(UIPanelEnum::UIResultPanel, false);
    world->Step();
  }
}

TEST_F(UIBaseTest, WiringAgainReplacesTheCallbackAndAReleaseElsewhereIsNoClick) {
  UIBase* panel = OpenResult();
  engine::GameObject* btn = &panel->transform().Find("Btn")->gameObject();
  int first = 0, second = 0;
  std::vector<std::string> downs;
  panel->AddClickEvent(btn, [&](engine::GameObject*) { ++first; });
  // The second wiring takes the place of the first, while the press event below is kept beside the
  // click. One press and release therefore gives first 0, second 1 and one entry in downs.
  panel->AddClickEvent(btn, [&](engine::GameObject*) { ++second; });
  panel->AddPointDownEvent(btn, [&](engine::GameObject* go) { downs.push_back(go->name()); });
  Down(centre);
  Up(centre);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(downs, std::vector<std::string>{"Btn"});
  Down(centre);
  // The press began on the button but ends at a point off it, so second stays at 1.
  Up({20, 20});
  EXPECT_EQ(second, 1);
  EXPECT_EQ(EventTriggerListener::Get(btn), btn->GetComponent<EventTriggerListener>());
  // Three wirings and a Get still leave a single listener component, because Get hands back the
  // one already there.
  EXPECT_EQ(btn->GetComponents<EventTriggerListener>().size(), 1u);
}

TEST_F(UIBaseTest, ATouchIsInTheInterfaceOnlyWhileItIsDownOverAGraphic) {
  UIBase* panel = OpenResult();
  ASSERT_TRUE(panel);
  EXPECT_FALSE(manager->IsInUI());
  // The pointer is moved over the button without a press, to tell hovering from touching.
  engine::Input::InjectPointerMove(centre);
  world->Step();
  EXPECT_FALSE(manager->IsInUI());  // over the button, but no touch
  Down(centre);
  EXPECT_TRUE(manager->IsInUI());
  Up(centre);
  Down({20, 20});
  EXPECT_FALSE(manager->IsInUI());
  Up({20, 20});
}

TEST_F(UIBaseTest, ScreenShapes) {
  struct Case {
    int w, h;
    bool normal, ipad;
    float moved;  // how far OnAdaptation moves its target down
  };
  UIBase* panel = manager->GetPanelTrans(UIPanelEnum::UIStartPanel);
  ASSERT_TRUE(panel);
  // Height over width decides. 1920 / 1080 is about 1.78 and still normal, 2160 / 1080 is 2 and is
  // not; 2048 / 1536 is about 1.33 and counts as an iPad, as does 1800 / 1440 at 1.25.
  for (const Case& c : {Case{1080, 2340, false, false, 80}, Case{1080, 1920, true, false, 0}, Case{1536, 2048, true, true, 0},
                        Case{1440, 1800, true, true, 0}, Case{1080, 2160, false, false, 80}}) {
    // The size is written straight into the global screen state and no frame is stepped, so the
    // answers have to come from the values at the moment of the call.
    engine::Screen::MutableState().width = c.w;
    engine::Screen::MutableState().height = c.h;
    const std::string at = std::to_string(c.w) + "x" + std::to_string(c.h);
    EXPECT_EQ(manager->IsNormalScreen(), c.normal) << at;
    EXPECT_EQ(manager->IsIpadScreen(), c.ipad) << at;
    engine::GameObject* target = engine::GameObject::Create("Target", &panel->transform());
    // Starting away from zero shows that x and z are left alone: on a tall screen y goes from 100
    // to 20, otherwise it stays 100.
    target->transform().set_localPosition({5, 100, 0});
    panel->OnAdaptation(&target->transform());
    EXPECT_EQ(target->transform().localPosition(), engine::Vector3(5, 100 - c.moved, 0)) << at;
  }
}

// The in-level panel waits hidden, so its corner controls have never been laid out when its
// OnInit moves them clear of a notch; the move must survive their first layout.
TEST_F(UIBaseTest, OnAdaptationOfAControlNotYetLaidOutSurvivesItsFirstLayout) {
  engine::Screen::MutableState().width = 1080;
  engine::Screen::MutableState().height = 2340;
  UIBase* main = manager->GetPanelTrans(UIPanelEnum::UIMainPanel);
  ASSERT_TRUE(main);
  // The case depends on the panel being hidden, since an active one could have laid the control
  // out before the move.
  ASSERT_FALSE(main->gameObject().activeInHierarchy());
  engine::GameObject* corner = engine::GameObject::Create("Corner", &main->transform());
  auto* rect = corner->AddComponent<engine::RectTransform>();
  // Anchored to the top left corner, with its position counted from there: 70 to the right and 70
  // down.
  rect->anchorMin = rect->anchorMax = {0, 1};
  rect->anchoredPosition = {70, -70};
  main->OnAdaptation(&corner->transform());
  main->gameObject().SetActive(true);
  world->Step(2);
  // The 80 down turns -70 into -150. A move written only to the local position would be
  // overwritten by this first layout, which works from the anchored position, and would give -70
  // again.
  EXPECT_EQ(rect->GetAnchoredPosition(), engine::Vector2(70, -150));
}

}  // namespace
}  // namespace cw
