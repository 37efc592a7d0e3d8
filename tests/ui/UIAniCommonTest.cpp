// UIAniCommon: entries read from a template play in groups by order, a group waits for its
// slowest entry but not for a looping one, a run asked for during a run is ignored, and playing
// back stops a loop where it stands.
#include "ui/UIAniCommon.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/app/Application.h"
#include "platform/log/LogCapture.h"
#include "platform/object/GameObject.h"
#include "platform/resources/Prefab.h"
#include "platform/resources/Resources.h"
#include "support/TestEngine.h"

namespace cw {
namespace {

// An entry moving child `target`'s local x from 0 to 100 (or looping its scale 1 to 2).
std::string MoveX(const std::string& target, int order, float time) {
  return R"({"AniTarget": {"ref": "Panel/)" + target + R"("}, "AniEnum": "MoveX", "MoveFrom": 0, "MoveTo": 100, "AniTime": )" +
         std::to_string(time) + R"(, "AniEase": "Linear", "AniOrder": )" + std::to_string(order) + "}";
}
std::string LoopScale(const std::string& target, int order) {
  return R"({"AniTarget": {"ref": "Panel/)" + target + R"("}, "AniEnum": "Scale", "LoopType": "Loop", "Loops": -1,
             "ScaleFrom": [1, 1, 1], "ScaleTo": [2, 2, 2], "AniTime": 0.2, "AniEase": "Linear", "AniOrder": )" +
         std::to_string(order) + "}";
}

class UIAniCommonTest : public ::testing::Test {
 protected:
  // A panel with children A to E and the given entries.
  UIAniCommon& Make(const std::string& entries) {
    std::string children;
    for (const char* n : {"A", "B", "C", "D", "E"})
      children += std::string(children.empty() ? "" : ", ") + R"({"name": ")" + n + R"(", "components": [{"type": "RectTransform"}]})";
    package.AddTemplate("UI/Prefab/Panel" + std::to_string(++made), R"({"object": {"name": "Panel", "components": [
        {"type": "RectTransform"}, {"type": "UIAniCommon", "fields": {"AniGrousps": [)" +
                                                                        entries + R"(]}}], "children": [)" + children + "]}}");
    auto prefab = engine::Resources::Load<engine::Prefab>("UI/Prefab/Panel" + std::to_string(made));
    EXPECT_TRUE(prefab) << world->log().Lines().back().text;
    panel = engine::GameObject::Instantiate(*prefab);
    return *panel->GetComponent<UIAniCommon>();
  }
  float X(const char* child) const { return panel->transform().Find(child)->localPosition().x; }
  float Scale(const char* child) const { return panel->transform().Find(child)->localScale().x; }
  void Seconds(float s) { world->Step(static_cast<int>(s * 100 + 0.5f)); }

  test::TestPackage package;
  std::unique_ptr<test::TestEngine> world = [this] {
    auto w = std::make_unique<test::TestEngine>(test::TestEngineOptions{.packageDir = package.path(), .useDataDir = false});
    engine::Application::set_targetFrameRate(100);
    return w;
  }();
  engine::GameObject* panel = nullptr;
  int made = 0;
};

TEST_F(UIAniCommonTest, OrdersTwoZeroZeroOnePlayAsThreeGroupsFromTheLowest) {
  UIAniCommon& ani = Make(MoveX("A", 2, 0.1f) + "," + MoveX("B", 0, 0.1f) + "," + MoveX("C", 0, 0.1f) + "," + MoveX("D", 1, 0.1f));
  int ended = 0;
  ani.PlayForward([&] { ++ended; });
  Seconds(0.05f);
  // The two of order 0 start together; the others wait at their start.
  EXPECT_GT(X("B"), 20);
  EXPECT_LT(X("B"), 80);
  EXPECT_EQ(X("B"), X("C"));
  EXPECT_EQ(X("D"), 0);
  EXPECT_EQ(X("A"), 0);
  Seconds(0.1f);
  EXPECT_EQ(X("B"), 100);
  EXPECT_GT(X("D"), 0);
  EXPECT_LT(X("D"), 100);
  EXPECT_EQ(X("A"), 0);
  Seconds(0.1f);
  EXPECT_EQ(X("D"), 100);
  EXPECT_GT(X("A"), 0);
  EXPECT_LT(X("A"), 100);
  EXPECT_EQ(ended, 0);
  EXPECT_TRUE(ani.isInAni);
  Seconds(0.1f);
  EXPECT_EQ(X("A"), 100);
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(ani.isInAni);
}

TEST_F(UIAniCommonTest, AGroupReleasesTheNextOnceItsSlowestEntryEnds) {
  UIAniCommon& ani = Make(MoveX("A", 0, 0.3f) + "," + MoveX("B", 0, 0.5f) + "," + MoveX("C", 1, 0.1f));
  ani.PlayForward();
  Seconds(0.45f);
  EXPECT_EQ(X("A"), 100);
  EXPECT_EQ(X("C"), 0);
  Seconds(0.1f);
  EXPECT_GT(X("C"), 0);
}

TEST_F(UIAniCommonTest, ALoopingEntryDoesNotHoldItsGroupAndGoesOnAfterTheRun) {
  UIAniCommon& ani = Make(LoopScale("E", 0) + "," + MoveX("B", 0, 0.1f) + "," + MoveX("D", 1, 0.1f));
  int ended = 0;
  ani.PlayForward([&] { ++ended; });
  Seconds(0.25f);
  EXPECT_EQ(X("D"), 100);
  EXPECT_EQ(ended, 1);
  const float a = Scale("E");
  Seconds(0.05f);
  const float b = Scale("E");
  EXPECT_NE(a, b);
  Seconds(1.0f);
  EXPECT_GE(Scale("E"), 1);
  EXPECT_LE(Scale("E"), 2);
  EXPECT_NE(Scale("E"), b);
}

TEST_F(UIAniCommonTest, ARunAskedForDuringARunIsIgnored) {
  UIAniCommon& ani = Make(MoveX("A", 0, 0.1f) + "," + MoveX("B", 1, 0.1f));
  int first = 0, second = 0, third = 0;
  ani.PlayForward([&] { ++first; });
  Seconds(0.05f);
  ani.PlayForward([&] { ++second; });
  Seconds(0.5f);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  // Once it has ended, the next one runs.
  ani.OnInit();
  EXPECT_EQ(X("A"), 0);
  ani.PlayForward([&] { ++third; });
  Seconds(0.5f);
  EXPECT_EQ(third, 1);
  EXPECT_EQ(X("B"), 100);
}

TEST_F(UIAniCommonTest, PlayingBackReturnsEntriesToTheirStartAndStopsALoopWhereItIs) {
  UIAniCommon& ani = Make(LoopScale("E", 0) + "," + MoveX("A", 0, 0.1f) + "," + MoveX("B", 1, 0.1f));
  ani.PlayForward();
  Seconds(0.33f);
  int ended = 0;
  ani.PlayBack([&] { ++ended; });
  // Descending: order 1 goes back first, order 0 after it.
  Seconds(0.05f);
  EXPECT_LT(X("B"), 100);
  EXPECT_EQ(X("A"), 100);
  // Group 0 starts back once B is home; the loop stops there, where it stands.
  while (X("B") > 0) world->Step();
  world->Step(2);
  const float stopped = Scale("E");
  Seconds(0.5f);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(X("A"), 0);
  EXPECT_EQ(X("B"), 0);
  EXPECT_EQ(Scale("E"), stopped);
  EXPECT_GT(stopped, 1.05f);  // not back at its start
}

TEST_F(UIAniCommonTest, AnEntryWithoutATargetIsReportedAtInitialisation) {
  UIAniCommon& ani = Make(R"({"AniEnum": "Alpha", "AlphaFrom": 0, "AlphaTo": 1, "AniTime": 0.1, "AniEase": "OutBack"})");
  EXPECT_TRUE(world->log().Has(engine::LogLevel::Error, "请设置target!!"));
  ASSERT_EQ(ani.AniGrousps.size(), 1u);
  EXPECT_EQ(ani.AniGrousps[0].AniEnum, UIAniEnum::Alpha);
  EXPECT_EQ(ani.AniGrousps[0].AniEase, engine::Ease::OutBack);
}

}  // namespace
}  // namespace cw
