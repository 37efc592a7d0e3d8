// The start panel: a press on one of its buttons belongs to that button, a press on the
// playfield starts the level (her walk, the in-level panel, the start report), and starting
// happens once however the press and the click fall.
#include "ui/panels/UIStartPanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "player/PlayerController.h"
#include "player/PlayerMovePart.h"
#include "ui/panels/PanelsFixture.h"

namespace cw {
namespace {

class UIStartPanelTest : public test::PanelsFixture {
 protected:
  int Starts() {
    const std::vector<std::string> ids = sink->Ids();
    return static_cast<int>(std::count(ids.begin(), ids.end(), std::string("level_start")));
  }
  PlayerMovePart* Move() {
    PlayerController* player = level->Player.Get();
    return player ? player->MovePart.Get() : nullptr;
  }
};

TEST_F(UIStartPanelTest, ATapOnTheSettingsButtonOpensTheGroupAndStartsNothing) {
  ASSERT_TRUE(Shown(UIPanelEnum::UIStartPanel));
  ASSERT_NE(Move(), nullptr);
  Tap("UILayer2/UIStartPanel/Sets/SetBtn");
  engine->Step(5);
  EXPECT_TRUE(Go("UILayer2/UIStartPanel/Sets/Child")->activeSelf());
  EXPECT_TRUE(Shown(UIPanelEnum::UIStartPanel));
  EXPECT_FALSE(Shown(UIPanelEnum::UIMainPanel));
  EXPECT_FALSE(Move()->CanMove);  // she does not walk off behind the panel
  EXPECT_FALSE(level->Player->IsRun);
  EXPECT_EQ(Starts(), 0);

  // The same finger on the playfield starts the level.
  TapAt({270, 480});
  EXPECT_FALSE(Shown(UIPanelEnum::UIStartPanel));
  EXPECT_TRUE(Shown(UIPanelEnum::UIMainPanel));
  EXPECT_TRUE(Move()->CanMove);
  EXPECT_TRUE(level->Player->IsRun);
  EXPECT_EQ(Starts(), 1);
}

TEST_F(UIStartPanelTest, AFingerOnTheSettingsButtonStartsNothingEither) {
  const engine::Vector2 settings = CentreOf("UILayer2/UIStartPanel/Sets/SetBtn");
  engine::Input::InjectTouchDown(7, settings);
  engine->Step();
  engine::Input::InjectTouchUp(7, settings);
  engine->Step();
  EXPECT_TRUE(Go("UILayer2/UIStartPanel/Sets/Child")->activeSelf());
  EXPECT_TRUE(Shown(UIPanelEnum::UIStartPanel));
  EXPECT_EQ(Starts(), 0);
  engine::Input::InjectTouchDown(8, {270, 480});
  engine->Step();
  EXPECT_FALSE(Shown(UIPanelEnum::UIStartPanel));
  EXPECT_EQ(Starts(), 1);
}

TEST_F(UIStartPanelTest, ThePressOnThePlayfieldStartsAtOnceAndLaterPressesSteerOnly) {
  engine::Input::InjectPointerDown({270, 480});
  engine->Step();
  EXPECT_FALSE(Shown(UIPanelEnum::UIStartPanel));
  EXPECT_TRUE(Move()->CanMove);
  EXPECT_EQ(Starts(), 1);
  engine::Input::InjectPointerUp({270, 480});
  engine->Step();
  level->CurLevelScore = 9;
  TapAt({270, 480});
  TapAt({100, 700});
  EXPECT_EQ(level->CurLevelScore, 9);
  EXPECT_EQ(Starts(), 1);
}

TEST_F(UIStartPanelTest, TheStartButtonStartsOnceAndPulses) {
  auto* start = dynamic_cast<UIStartPanel*>(Panel(UIPanelEnum::UIStartPanel));
  ASSERT_NE(start, nullptr);
  ASSERT_NE(start->startGo.Get(), nullptr);
  float biggest = 0;
  for (int i = 0; i < 90; ++i) {
    engine->Step();
    biggest = std::max(biggest, start->startGo->transform().localScale().x);
  }
  EXPECT_NEAR(biggest, 1.2f, 0.02f);
  EXPECT_FALSE(start->handTr->gameObject().activeSelf());  // the pointer hint stays hidden

  // Its press is over the button (no playfield start), its click starts the level.
  Tap("UILayer2/UIStartPanel/StartBg");
  EXPECT_FALSE(Shown(UIPanelEnum::UIStartPanel));
  EXPECT_TRUE(Shown(UIPanelEnum::UIMainPanel));
  EXPECT_EQ(Starts(), 1);
}

}  // namespace
}  // namespace cw
