// The win panel: the payout (score x multiplier, in 64 bits) is added to the balance the moment
// the panel opens, counts up over 1 s in whole numbers while 8 coins fly to the balance, and
// "Next" moves on to the next level's start panel.
#include "ui/panels/UIResultPanel.h"

#include <gtest/gtest.h>

#include <any>
#include <string>

#include "core/data/CoinAmount.h"
#include "platform/prefs/PlayerPrefs.h"
#include "ui/UIText.h"
#include "ui/panels/PanelsFixture.h"

namespace cw {
namespace {

class UIResultPanelTest : public test::PanelsFixture {
 protected:
  UIResultPanel* Result() { return dynamic_cast<UIResultPanel*>(Panel(UIPanelEnum::UIResultPanel)); }
  // Steps until the result panel is open (it loads from its template over frames).
  void UntilOpen() {
    for (int i = 0; i < 10 && !Shown(UIPanelEnum::UIResultPanel); ++i) engine->Step();
    ASSERT_TRUE(Shown(UIPanelEnum::UIResultPanel));
  }
  std::string Balance() { return CoinAmountText(GameData::CoinCount()); }
  std::string Counter() { return Result()->CoinText->text; }
  // Coins of the burst in flight: taken from the pool into the top layer.
  int CoinsInFlight() {
    int n = 0;
    for (engine::GameObject* go : Go("UILayer4")->ChildObjects())
      if (go->name() == "UIDiamond" && go->activeSelf()) ++n;
    return n;
  }
};

TEST_F(UIResultPanelTest, TheLevelsWinPaysAtOnceAndCountsUpInWholeNumbers) {
  TapAt({270, 480});
  level->CurLevelScore = 35;
  level->OpenWinPanel(3);
  UntilOpen();
  EXPECT_EQ(Balance(), "105");  // before the counter has got anywhere
  Wait(0.5f);
  const std::string half = Counter();
  EXPECT_EQ(half.find_first_not_of("0123456789"), std::string::npos) << half;  // never a fraction
  EXPECT_GT(std::stoi(half), 0);
  EXPECT_LT(std::stoi(half), 105);
  Wait(0.55f);
  EXPECT_EQ(Counter(), "105");
  EXPECT_EQ(Result()->CoinText1->text, "");
  EXPECT_EQ(Balance(), "105");  // paid once
}

TEST_F(UIResultPanelTest, WhatEachOpeningPays) {
  struct Case {
    PanelArgs args;
    const char* paid;  // the counter's last value and the balance's growth; null: nothing paid
  };
  const Case cases[] = {
      {{35, 3}, "105"},
      {{35, 1}, "35"},  // no block under her: the score itself
      {{0, 3}, "0"},
      {{2000000000, 3}, "6000000000"},  // beyond 32 bits
      {{35, 0}, nullptr},
      {{35, -2}, nullptr},
      {{35}, nullptr},
      {{35, 3, 1}, nullptr},
      {{35L, 3L}, nullptr},  // not ints
      {{}, nullptr},
  };
  for (const Case& c : cases) {
    const CoinAmount before = GameData::CoinCount();
    ui->OpenPanel(UIPanelEnum::UIResultPanel, c.args);
    UntilOpen();
    const CoinAmount growth = GameData::CoinCount() - before;
    engine->Step();
    const int burst = CoinsInFlight();
    Wait(1.05f);
    SCOPED_TRACE(c.paid ? c.paid : "nothing");
    if (c.paid) {
      EXPECT_EQ(CoinAmountText(growth), c.paid);
      EXPECT_EQ(Counter(), c.paid);
      EXPECT_EQ(burst, 8);  // a payout of 0 still sends them
    } else {
      EXPECT_EQ(growth, 0);
      EXPECT_EQ(Counter(), "");
      EXPECT_EQ(burst, 0);
    }
    Wait(0.4f);
    EXPECT_EQ(CoinsInFlight(), 0);  // every coin landed and went back to the pool  // every coin landed and went back to the pool
    ui->DeletePanel(UIPanelEnum::UIResultPanel, false);
    engine->Step();
  }
}

TEST_F(UIResultPanelTest, NextMovesOnToTheNextLevelsStartPanel) {
  const int levelBefore = GameData::Level();
  TapAt({270, 480});
  level->CurLevelScore = 10;
  level->OpenWinPanel(2);
  UntilOpen();
  Tap("UILayer3/UIResultPanel/NextButton");
  EXPECT_EQ(GameData::Level(), levelBefore + 1);
  EXPECT_EQ(Panel(UIPanelEnum::UIResultPanel), nullptr);  // destroyed: the next win loads it afresh
  EXPECT_TRUE(Shown(UIPanelEnum::UIStartPanel));
  EXPECT_FALSE(Shown(UIPanelEnum::UIMainPanel));
  Wait(1);
  EXPECT_EQ(level->CurSceneIndex, 2);
  EXPECT_EQ(engine::PlayerPrefs::GetString(LevelManager::LEVEL_COMPLETE), "2");
  EXPECT_FALSE(Shown(UIPanelEnum::UILoadingPanel));

  // The next level plays from a tap, and its win opens a fresh panel.
  TapAt({270, 480});
  EXPECT_TRUE(level->Player->MovePart->CanMove);
  level->CurLevelScore = 4;
  level->OpenWinPanel(1);
  UntilOpen();
  Wait(1.05f);
  EXPECT_EQ(Counter(), "4");
  EXPECT_EQ(Balance(), "24");
}

}  // namespace
}  // namespace cw
