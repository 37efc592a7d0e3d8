// UIButtonEffect: the sweep and the pulse repeat every 2.4 s, the white flash only with a mask,
// and a missing sweep material is said once while the pulse goes on.
#include "ui/UIButtonEffect.h"

#include <gtest/gtest.h>

#include "platform/log/LogCapture.h"
#include "platform/render/Material.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/UIRootFixture.h"

namespace cw {
namespace {

void AddFlowlight(test::TestPackage& p) { p.AddFile("Resources/Flowlight.mat", R"({"shader": "UnlitColor", "floats": {"_XOffset": 0}})"); }

class UIButtonEffectTest : public test::UIRootFixture {
 protected:
  UIButtonEffectTest() : UIRootFixture(AddFlowlight) {}
  explicit UIButtonEffectTest(bool) : UIRootFixture() {}
  // The 200 x 100 button of a freshly opened result panel, with the effect on.
  engine::GameObject& Button(bool mask) {
    manager->OpenPanel(UIPanelEnum::UIResultPanel);
    world->Step(2);
    UIBase* panel = manager->GetPanelTrans(UIPanelEnum::UIResultPanel);
    engine::GameObject& btn = panel->transform().Find("Btn")->gameObject();
    panel->AddBtnFlowlightEffect(&btn, mask);
    return btn;
  }
  // Seconds since the effect started, stepping there from where the clock is.
  void At(float t) {
    const int frame = static_cast<int>(t * 100 + 0.5f);
    world->Step(frame - frames_);
    frames_ = frame;
  }
  int frames_ = 0;
};

TEST_F(UIButtonEffectTest, WithoutAMaskTheSweepAndPulseRepeatEveryTwoPointFourSeconds) {
  engine::GameObject& btn = Button(false);
  auto* image = btn.GetComponent<engine::Image>();
  EXPECT_EQ(btn.transform().Find("Mask"), nullptr);
  At(0.05f);
  EXPECT_EQ(image->material, nullptr);
  At(0.6f);
  ASSERT_TRUE(image->material);
  EXPECT_EQ(image->material, engine::Resources::Load<engine::Material>("Flowlight"));  // the shared one
  const float offset = image->material->GetFloat("_XOffset");
  EXPECT_GT(offset, 0.1f);
  EXPECT_LT(offset, 1.08f);
  At(1.3f);
  EXPECT_EQ(image->material, nullptr);
  EXPECT_LT(btn.transform().localScale().x, 1);
  At(1.5f);  // the top of the pulse
  EXPECT_NEAR(btn.transform().localScale().x, 1.3f, 0.02f);
  At(2.45f);
  EXPECT_EQ(image->material, nullptr);
  EXPECT_NEAR(btn.transform().localScale().x, 1, 1e-4f);
  At(2.55f);  // the next repetition's sweep
  EXPECT_TRUE(image->material);
  At(3.9f);
  EXPECT_NEAR(btn.transform().localScale().x, 1.3f, 0.02f);
  EXPECT_EQ(btn.transform().Find("Mask"), nullptr);
}

TEST_F(UIButtonEffectTest, WithAMaskAWhiteOverlayOfTheButtonsSizeFlashesWithThePulse) {
  engine::GameObject& btn = Button(true);
  engine::Transform* mask = btn.transform().Find("Mask");
  ASSERT_TRUE(mask);
  auto* overlay = mask->gameObject().GetComponent<engine::Image>();
  ASSERT_TRUE(overlay);
  EXPECT_EQ(mask->gameObject().GetComponent<engine::RectTransform>()->sizeDelta, engine::Vector2(200, 100));
  EXPECT_EQ(overlay->color, engine::Vector4(1, 1, 1, 0));
  EXPECT_FALSE(overlay->raycastTarget);
  At(1.5f);
  EXPECT_GT(overlay->alpha(), 0.9f);
  At(1.7f);
  EXPECT_LT(overlay->alpha(), 0.1f);
  // Starting it again keeps the one overlay.
  btn.GetComponent<UIButtonEffect>()->Initi();
  world->Step();
  int masks = 0;
  for (engine::Transform* child : btn.transform().children()) masks += child->gameObject().name() == "Mask";
  EXPECT_EQ(masks, 1);
}

class UIButtonEffectNoMaterialTest : public UIButtonEffectTest {
 protected:
  UIButtonEffectNoMaterialTest() : UIButtonEffectTest(true) {}
};

TEST_F(UIButtonEffectNoMaterialTest, AMissingSweepMaterialIsSaidOnceAndThePulseStillRuns) {
  engine::GameObject& btn = Button(true);
  engine::GameObject& face = btn.transform().Find("Face")->gameObject();
  UIButtonEffect* second = face.AddComponent<UIButtonEffect>();
  second->Initi();
  At(1.5f);
  EXPECT_NEAR(btn.transform().localScale().x, 1.3f, 0.02f);
  EXPECT_EQ(btn.GetComponent<engine::Image>()->material, nullptr);
  int lines = 0;
  for (const auto& line : world->log().Lines()) lines += line.text.find("Flowlight") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace cw
