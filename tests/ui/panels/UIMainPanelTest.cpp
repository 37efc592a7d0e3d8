// The in-level panel: its labels at a level in each language, the timer icon that follows
// "event_update_time", and the back button that replays the level from the start panel.
#include "ui/panels/UIMainPanel.h"

#include <gtest/gtest.h>

#include <any>
#include <string>

#include "core/events/EventManager.h"
#include "core/events/Events.h"
#include "core/events/GameEvent.h"
#include "ui/UIText.h"
#include "ui/panels/PanelsFixture.h"
#include "ui/panels/UIStartPanel.h"

namespace cw {
namespace {

class UIMainPanelTest : public test::PanelsFixture {
 protected:
  // The label test calls this before any tap, so GetPanelTrans has to hand out the panel while it
  // is still closed; the cast result is dereferenced unchecked.
  UIMainPanel& Main() { return *dynamic_cast<UIMainPanel*>(Panel(UIPanelEnum::UIMainPanel)); }
  // TapAt steps one frame for the press and one for the release, so the start panel has handled
  // the tap on return.
  void StartPlay() { TapAt({270, 480}); }
};

TEST_F(UIMainPanelTest, TheLabelsAtLevel12InEachLanguage) {
  struct Case {
    int language;
    const char* levelLabel;
  };
  for (const Case& c : {Case{0, "关卡12"}, Case{1, "LEVEL12"}, Case{2, "LEVEL12"}}) {
    GameData::level = 12;
    GameData::LanguageVal(c.language);
    ui->UpdateText();
    // Only curlevelText depends on the language: 0 gives the Chinese label, 1 and 2 the English
    // one.
    EXPECT_EQ(Main().levelText->text, "Day 12") << c.language;
    EXPECT_EQ(Main().curlevelText->text, c.levelLabel) << c.language;
    EXPECT_EQ(dynamic_cast<UIStartPanel*>(Panel(UIPanelEnum::UIStartPanel))->levelText->text, "LEVEL 12") << c.language;
  }
}

TEST_F(UIMainPanelTest, OpeningShowsTheLevelLabelsAndMovingOnRefreshesThem) {
  GameData::level = 7;
  StartPlay();
  ASSERT_TRUE(Shown(UIPanelEnum::UIMainPanel));
  EXPECT_EQ(Main().levelText->text, "Day 7");
  GameData::level = 8;
  // No frame is stepped before the next check, so the label must change inside the event call
  // itself.
  EventManager::TriggerEvent(GameEvent(Events::Event_Go_Next, {}));
  EXPECT_EQ(Main().levelText->text, "Day 8");
}

TEST_F(UIMainPanelTest, TheTimerIconShowsOnlyWhileTheTimeEventSaysOne) {
  StartPlay();
  engine::GameObject& icon = Main().timeImg->gameObject();
  EXPECT_FALSE(icon.activeSelf());
  EXPECT_EQ(Main().timeText->text, "");
  struct Case {
    std::any data;
    bool shown;
  };
  // A 1 precedes each hiding case, so the icon has to go from shown to hidden and an ignored event
  // would fail. The string "1" and the empty value must hide it too: only an int 1 shows it.
  for (const Case& c : {Case{1, true}, Case{0, false}, Case{1, true}, Case{2, false}, Case{1, true},
                        Case{std::string("1"), false}, Case{1, true}, Case{std::any{}, false}}) {
    EventManager::TriggerEvent(GameEvent(Events::Event_Update_Time, c.data));
    EXPECT_EQ(icon.activeSelf(), c.shown);
  }
}

TEST_F(UIMainPanelTest, BackReplaysTheLevelFromTheStartPanel) {
  StartPlay();
  // Moved off z = 0, so that finding 0 after the reload proves the player was not simply kept.
  level->Player->transform().set_position({0, 0, 3});  // she walked on
  Tap("UILayer2/UIMainPanel/Back");
  EXPECT_FALSE(Shown(UIPanelEnum::UIMainPanel));
  EXPECT_TRUE(Shown(UIPanelEnum::UIStartPanel));
  EXPECT_TRUE(Shown(UIPanelEnum::UILoadingPanel));  // the bar covers the reload
  // 100 frames, enough for the 0.2 s bar step and the 0.4 s before a full bar hides.
  Wait(1);
  EXPECT_FALSE(Shown(UIPanelEnum::UILoadingPanel));
  ASSERT_NE(level->Player.Get(), nullptr);
  EXPECT_EQ(level->Player->transform().position().z, 0);  // the level scene was loaded afresh
  EXPECT_FALSE(level->Player->MovePart->CanMove);
  StartPlay();
  EXPECT_TRUE(level->Player->MovePart->CanMove);
}

}  // namespace
}  // namespace cw
