// PlayerShowUI: changes summed within a second of a sum's first change, the text with its sign,
// the pop and the fade, and a screen point the canvas cannot map. Frames run at 0.02 s of game and
// real time.
#include "player/PlayerShowUI.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/object/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/TestEngine.h"

namespace cw {
namespace {

using engine::GameObject;
using engine::Vector3;

class PlayerShowUITest : public ::testing::Test {
 protected:
  PlayerShowUITest() {
    GameObject* root = GameObject::Create("Canvas_UI");
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::Canvas>();
    GameObject* panel = GameObject::Create("Panel", &root->transform());
    panel->AddComponent<engine::RectTransform>();
    show_ = panel->AddComponent<PlayerShowUI>();
    GameObject* tip = GameObject::Create("Tip", &panel->transform());
    tip->AddComponent<engine::RectTransform>();
    img_ = tip->AddComponent<engine::Image>();
    GameObject* label = GameObject::Create("Text", &tip->transform());
    label->AddComponent<engine::RectTransform>();
    text_ = label->AddComponent<UIText>();
    text_->text = "placeholder";
    show_->TipGo = tip;
    show_->TipText = text_;
    show_->TipImg = img_;
    Frames(1);  // its first frame
    // Past the first second of the run, so that the first change starts a sum of its own.
    Frames(60);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world_.engine().Frame(0.02f);
  }
  float Scale() const { return show_->TipGo->transform().localScale().x; }

  test::TestEngine world_{{.packageDir = {}, .useDataDir = false}};
  PlayerShowUI* show_ = nullptr;
  engine::Image* img_ = nullptr;
  UIText* text_ = nullptr;
};

TEST_F(PlayerShowUITest, ItStartsHiddenAndEmpty) {
  EXPECT_EQ(text_->text, "");
  EXPECT_EQ(img_->alpha(), 0);
}

TEST_F(PlayerShowUITest, ChangesWithinASecondAddUpAndEachRestartsThePop) {
  for (const char* want : {"+1", "+2", "+3"}) {
    show_->UpdateTextTip({300, 500, 0}, 1);
    EXPECT_EQ(text_->text, want);
    EXPECT_FLOAT_EQ(Scale(), 0.6f);
    EXPECT_EQ(text_->alpha(), 1);
    EXPECT_EQ(img_->alpha(), 1);
    Frames(15);  // 0.3 s: popped, not yet faded
    EXPECT_NEAR(Scale(), 1.0f, 1e-4f);
    EXPECT_EQ(text_->alpha(), 1);
  }
  Frames(20);  // 0.5 s stay and 0.1 s fade since the last change
  EXPECT_EQ(text_->alpha(), 0);
  EXPECT_EQ(img_->alpha(), 0);
}

TEST_F(PlayerShowUITest, ALossShowsItsSignAndASumOfNothingShowsZero) {
  show_->UpdateTextTip({300, 500, 0}, -1);
  EXPECT_EQ(text_->text, "-1");
  Frames(25);
  show_->UpdateTextTip({300, 500, 0}, 1);
  EXPECT_EQ(text_->text, "0");
}

TEST_F(PlayerShowUITest, AChangeMoreThanASecondAfterTheSumBeganStartsANewOne) {
  show_->UpdateTextTip({300, 500, 0}, 2);
  Frames(40);  // 0.8 s
  show_->UpdateTextTip({300, 500, 0}, 3);
  EXPECT_EQ(text_->text, "+5");
  Frames(20);  // 1.2 s after the first
  show_->UpdateTextTip({300, 500, 0}, 4);
  EXPECT_EQ(text_->text, "+4");
}

TEST_F(PlayerShowUITest, TheTipGoesToTheScreenPoint) {
  show_->UpdateTextTip({320, 480, 7}, 1);
  const Vector3 at = show_->TipGo->transform().position();
  EXPECT_NEAR(at.x, 320, 1e-3f);
  EXPECT_NEAR(at.y, 480, 1e-3f);
}

TEST_F(PlayerShowUITest, APointTheCanvasCannotMapChangesNothing) {
  show_->UpdateTextTip({300, 500, 0}, 2);
  const Vector3 before = show_->TipGo->transform().localPosition();
  show_->transform().set_eulerAngles({0, 90, 0});  // edge-on to the screen
  show_->UpdateTextTip({100, 100, 0}, 5);
  EXPECT_EQ(text_->text, "+2");
  EXPECT_EQ(show_->addCount, 2);
  EXPECT_EQ(show_->TipGo->transform().localPosition(), before);
}

}  // namespace
}  // namespace cw
