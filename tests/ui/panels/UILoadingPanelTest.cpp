// The loading panel: queued bar steps of 0.2 s each, one after the other; a full bar hides 0.4 s
// later and the next showing starts from 0; the white cover's two states; and the level flow
// showing it around each scene load.
#include "ui/panels/UILoadingPanel.h"

#include <gtest/gtest.h>

#include "platform/ui/Image.h"
#include "ui/UIText.h"
#include "ui/panels/PanelsFixture.h"

namespace cw {
namespace {

class UILoadingPanelTest : public test::PanelsFixture {
 protected:
  UILoadingPanel& Loading() { return *UILoadingPanel::Ins.Get(); }
  float Fill() { return Loading().fillImg->fillAmount; }
  const std::string& Percent() { return Loading().mUIText->text; }
  bool Visible() { return Loading().gameObject().activeSelf(); }
};

TEST_F(UILoadingPanelTest, TheStartUpBarFilledAndWentAway) {
  ASSERT_NE(UILoadingPanel::Ins.Get(), nullptr);
  EXPECT_FALSE(Visible());
  EXPECT_EQ(Fill(), 0);  // reset for the next showing
  EXPECT_TRUE(Loading().isExcuteEnd);
}

TEST_F(UILoadingPanelTest, HalfOnAHiddenPanelShowsItFromZeroTo50Percent) {
  Loading().SetProgress(0.5f);
  EXPECT_TRUE(Visible());
  EXPECT_EQ(Fill(), 0);
  EXPECT_EQ(Percent(), "0.0%");
  EXPECT_TRUE(Loading().bgGo->activeSelf());
  EXPECT_TRUE(Loading().sliderGo->activeSelf());
  Wait(0.1f);
  EXPECT_GT(Fill(), 0);
  EXPECT_LT(Fill(), 0.5f);
  Wait(0.15f);
  EXPECT_FLOAT_EQ(Fill(), 0.5f);
  EXPECT_EQ(Percent(), "50.0%");
  Wait(1);
  EXPECT_TRUE(Visible());  // only a full bar hides
}

TEST_F(UILoadingPanelTest, ZeroOnAHiddenPanelShowsAnEmptyBarAndQueuesNothing) {
  Loading().SetProgress(0.0f);
  EXPECT_TRUE(Visible());
  EXPECT_EQ(Fill(), 0);
  EXPECT_EQ(Percent(), "0.0%");
  EXPECT_TRUE(Loading().progressQueue.empty());
  EXPECT_TRUE(Loading().isExcuteEnd);
}

TEST_F(UILoadingPanelTest, TwoCallsInOneFrameRunOneAfterTheOther) {
  Loading().SetProgress(0.3f);
  Loading().SetProgress(0.6f);
  EXPECT_EQ(Loading().progressQueue.size(), 1u);  // the first one runs, the second waits
  Wait(0.1f);
  EXPECT_GT(Fill(), 0);
  EXPECT_LT(Fill(), 0.3f);
  Wait(0.12f);
  EXPECT_GE(Fill(), 0.3f - 1e-6f);  // the first step is done ...
  EXPECT_LT(Fill(), 0.6f);          // ... and the second has just begun
  Wait(0.2f);
  EXPECT_FLOAT_EQ(Fill(), 0.6f);
  EXPECT_EQ(Percent(), "60.0%");
  EXPECT_TRUE(Loading().progressQueue.empty());
}

TEST_F(UILoadingPanelTest, AFullBarHides04sLaterAndTheNextShowingStartsFromZero) {
  Loading().SetProgress(1.0f);
  Wait(0.22f);
  EXPECT_EQ(Percent(), "100.0%");
  Wait(0.35f);
  EXPECT_TRUE(Visible());
  Wait(0.1f);
  EXPECT_FALSE(Visible());
  EXPECT_EQ(Fill(), 0);

  Loading().SetProgress(0.5f);
  EXPECT_EQ(Fill(), 0);
  EXPECT_EQ(Percent(), "0.0%");
  Wait(0.25f);
  EXPECT_FLOAT_EQ(Fill(), 0.5f);
}

TEST_F(UILoadingPanelTest, TheWhiteCoverCoversAtOnceAndRevealsAfterASecond) {
  Loading().SetProgress(1);
  EXPECT_TRUE(Visible());
  EXPECT_FALSE(Loading().bgGo->activeSelf());
  EXPECT_FALSE(Loading().sliderGo->activeSelf());
  EXPECT_EQ(Loading().whiteImg->alpha(), 1);

  Loading().SetProgress(2);
  Wait(0.9f);
  EXPECT_EQ(Loading().whiteImg->alpha(), 1);
  Wait(0.6f);
  EXPECT_GT(Loading().whiteImg->alpha(), 0);
  EXPECT_LT(Loading().whiteImg->alpha(), 1);
  EXPECT_TRUE(Visible());
  Wait(0.6f);
  EXPECT_EQ(Loading().whiteImg->alpha(), 0);
  EXPECT_FALSE(Visible());
}

TEST_F(UILoadingPanelTest, MovingOnShowsTheBarAtZeroAndTheLoadedSceneFillsIt) {
  level->GoNextLevel(nullptr);
  EXPECT_TRUE(Visible());
  EXPECT_EQ(Percent(), "0.0%");
  Wait(0.3f);
  EXPECT_EQ(level->CurSceneIndex, 2);
  EXPECT_EQ(Percent(), "100.0%");
  Wait(0.5f);
  EXPECT_FALSE(Visible());
}

}  // namespace
}  // namespace cw
