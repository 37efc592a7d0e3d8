// The coin burst: a ring of pooled coins at equal steps from straight up, each flying on to the
// target and vibrating as it lands, the end callback with coin count - 1, the same ring for the
// same seed; nothing at all for no coins.
#include "ui/UIHelper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/device/Vibration.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "ui/UIRootFixture.h"
#include "ui/panels/UILoadingPanel.h"

namespace cw {
namespace {

void AddCoinPool(test::TestPackage& p) {
  p.AddTemplate("UI/Prefab/UIDiamond", R"({"object": {"name": "UIDiamond", "components": [
      {"type": "RectTransform", "fields": {"sizeDelta": [40, 40]}}, {"type": "Image", "fields": {"raycastTarget": false}}]}})");
  p.AddTemplate("Prefab/Pool", R"({"object": {"name": "Pool", "components": [{"type": "Pools", "fields": {"recycleBinCollection": [
      {"Prefab": {"asset": "UI/Prefab/UIDiamond"}, "InstancesToPreallocate": 8}]}}]}})");
}

class UIHelperTest : public test::UIRootFixture {
 protected:
  UIHelperTest() : UIRootFixture(AddCoinPool) { engine::Vibration::Reset(); }
  // The coins in the top layer, in the order they were taken.
  std::vector<engine::GameObject*> Coins() const {
    std::vector<engine::GameObject*> out;
    for (engine::Transform* child : Layer(3).children())
      if (child->gameObject().name() == "UIDiamond" && child->gameObject().activeSelf()) out.push_back(&child->gameObject());
    return out;
  }
  const engine::Vector3 start{10, 20, 0};
  const engine::Vector3 target{700, 1300, 0};
};

TEST_F(UIHelperTest, EightCoinsRingAtFortyFiveDegreeStepsFromStraightUpThenLand) {
  int ended = 0;
  bool lastHomeAtEnd = false;
  std::vector<engine::GameObject*> coins;
  UIHelper::SpawnBreakUpUICoin(start, target, 8, [&] {
    ++ended;
    lastHomeAtEnd = !coins.back()->activeSelf();
  });
  coins = Coins();
  ASSERT_EQ(coins.size(), 8u);
  Seconds(0.4f);  // spread and waiting
  std::vector<engine::Vector2> offsets;
  for (engine::GameObject* coin : coins) {
    const engine::Vector3 p = coin->transform().localPosition();
    offsets.emplace_back(p.x - start.x, p.y - start.y);
    const float d = std::hypot(offsets.back().x, offsets.back().y);
    EXPECT_GE(d, 65 - 1e-3f);
    EXPECT_LE(d, 155 + 1e-3f);
  }
  EXPECT_NEAR(offsets[0].x, 0, 1e-3f);
  EXPECT_GT(offsets[0].y, 0);
  float turn = 0;
  for (int i = 0; i < 8; ++i) {
    const engine::Vector2 a = offsets[i], b = offsets[(i + 1) % 8];
    const float step = std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y) * 180 / 3.14159265f;
    EXPECT_NEAR(std::fabs(step), 45, 0.05f) << i;
    if (i > 0) {
      EXPECT_EQ(step > 0, turn > 0) << "every step turns the same way";
    }
    turn = step;
  }
  EXPECT_EQ(engine::Vibration::RequestCount(), 0);

  Seconds(1.0f);  // every flight is over by 0.2 + 0.6 + 0.6 s
  EXPECT_TRUE(Coins().empty());
  EXPECT_EQ(ended, 1);
  EXPECT_TRUE(lastHomeAtEnd);
  EXPECT_EQ(engine::Vibration::RequestCount(), 8);
  EXPECT_EQ(engine::Vibration::LastMilliseconds(), 100);
  // Every coin went back to the pool, at the target.
  for (engine::GameObject* coin : coins) {
    EXPECT_FALSE(coin->activeSelf());
    EXPECT_NEAR(coin->transform().position().x, target.x, 1e-2f);
  }
}

TEST_F(UIHelperTest, TheSameSeedGivesTheSameRing) {
  auto ring = [&] {
    engine::Random::InitState(42);
    UIHelper::SpawnBreakUpUICoin(start, target, 4, {});
    std::vector<engine::GameObject*> coins = Coins();
    Seconds(0.3f);
    std::vector<engine::Vector3> out;
    for (engine::GameObject* coin : coins) out.push_back(coin->transform().localPosition());
    Seconds(1.5f);
    return out;
  };
  const auto first = ring();
  EXPECT_EQ(first.size(), 4u);
  EXPECT_EQ(ring(), first);
}

TEST_F(UIHelperTest, NoCoinsSpawnsNothingAndNeverEnds) {
  int ended = 0;
  for (int count : {0, -3}) UIHelper::SpawnBreakUpUICoin(start, target, count, [&] { ++ended; });
  world->Step();
  EXPECT_TRUE(Coins().empty());
  Seconds(2.0f);
  EXPECT_EQ(ended, 0);
  EXPECT_EQ(engine::Vibration::RequestCount(), 0);
}

TEST_F(UIHelperTest, CoinsFlyBeneathTheLoadingPanelOfTheTopLayer) {
  UILoadingPanel* loading = UILoadingPanel::Ins;
  ASSERT_NE(loading, nullptr);
  UIHelper::SpawnBreakUpUICoin(start, target, 8, nullptr);
  // "Next" tapped at once: the loading screen covers the coins still flying.
  loading->SetProgress(0.0f);
  const int loadingAt = loading->transform().GetSiblingIndex();
  const auto coins = Coins();
  ASSERT_EQ(coins.size(), 8u);
  for (engine::GameObject* coin : coins) EXPECT_LT(coin->transform().GetSiblingIndex(), loadingAt);
}

}  // namespace
}  // namespace cw
