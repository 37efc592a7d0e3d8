// The lose panel: the level's loss opens it, and its button replays the same level from the
// start panel.
#include "ui/panels/UILosePanel.h"

#include <gtest/gtest.h>

#include "player/PlayerController.h"
#include "player/PlayerMovePart.h"
#include "ui/panels/PanelsFixture.h"

namespace cw {
namespace {

class UILosePanelTest : public test::PanelsFixture {};

TEST_F(UILosePanelTest, TheRestartButtonReplaysTheLevelFromTheStartPanel) {
  TapAt({270, 480});
  level->OpenLosePanel();
  for (int i = 0; i < 10 && !Shown(UIPanelEnum::UILosePanel); ++i) engine->Step();
  ASSERT_TRUE(Shown(UIPanelEnum::UILosePanel));
  EXPECT_TRUE(Shown(UIPanelEnum::UIMainPanel));  // the lose panel is a layer above

  Tap("UILayer3/UILosePanel/Button");
  EXPECT_EQ(Panel(UIPanelEnum::UILosePanel), nullptr);
  EXPECT_TRUE(Shown(UIPanelEnum::UIStartPanel));
  EXPECT_FALSE(Shown(UIPanelEnum::UIMainPanel));
  EXPECT_TRUE(Shown(UIPanelEnum::UILoadingPanel));
  Wait(1);
  EXPECT_EQ(level->CurSceneIndex, 1);  // the same level
  EXPECT_FALSE(level->IsComplete());
  ASSERT_NE(level->Player.Get(), nullptr);
  EXPECT_FALSE(level->Player->MovePart->CanMove);

  TapAt({270, 480});
  EXPECT_TRUE(level->Player->MovePart->CanMove);
  level->OpenLosePanel();
  for (int i = 0; i < 10 && !Shown(UIPanelEnum::UILosePanel); ++i) engine->Step();
  EXPECT_TRUE(Shown(UIPanelEnum::UILosePanel));  // loaded again from its template
}

}  // namespace
}  // namespace cw
