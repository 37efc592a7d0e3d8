// The win panel as packaged, on the screen shapes the game is played on (a 16:9 phone, a tall
// phone and a tablet), in the game started from its first scene: the coin burst lands on the
// in-level balance, its ring leaves the payout counter readable while it counts, the stars clear
// the dimmed "Day" ribbon, and a balance of any length stays in its pill, clear of the coin.
#include "ui/panels/UIResultPanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/data/GameData.h"
#include "core/level/LevelManager.h"
#include "core/startup/IEnumeratorTool.h"
#include "platform/app/Application.h"
#include "platform/input/Input.h"
#include "platform/math/Rect.h"
#include "platform/object/GameObject.h"
#include "platform/object/ObjectRef.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "support/TestEngine.h"
#include "ui/UIManager.h"
#include "ui/UIText.h"
#include "ui/panels/UICoins.h"

namespace cw {
namespace {

struct Shape {
  int w, h;
};

// The bounding box on screen of an interface object's rectangle (turned ones included), laid out.
engine::Rect OnScreen(engine::GameObject& go) {
  const auto c = go.GetComponent<engine::RectTransform>()->GetWorldCorners();
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const engine::Vector3& p : c) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

std::string Describe(const engine::Rect& r) {
  return "[" + std::to_string(r.xMin()) + ", " + std::to_string(r.yMin()) + " .. " + std::to_string(r.xMax()) + ", " +
         std::to_string(r.yMax()) + "]";
}

class UIResultPanelScreensTest : public ::testing::TestWithParam<Shape> {
 protected:
  void SetUp() override {
    IEnumeratorTool::Reset();
    GameData::Reset();
    engine_ = std::make_unique<test::TestEngine>();
    saved_ = engine::Screen::MutableState();
    engine::Screen::MutableState().width = GetParam().w;
    engine::Screen::MutableState().height = GetParam().h;
    engine_->engine().sceneManager().LoadSceneNow(0);
    // Up to the start panel of the first level, the loading screen and the logo gone.
    for (int i = 0; i < 1000 && !Ready(); ++i) engine_->Step();
    ASSERT_TRUE(Ready());
  }
  void TearDown() override {
    engine_.reset();
    engine::Screen::MutableState() = saved_;
    IEnumeratorTool::Reset();
    GameData::Reset();
  }
  bool Ready() {
    UIManager* ui = UIManager::Instance;
    engine::GameObject* logo = Go("UILayer4/Logo", false);
    return ui && LevelManager::Ins && ui->IsPanelActive(UIPanelEnum::UIStartPanel) &&
           !ui->IsPanelActive(UIPanelEnum::UILoadingPanel) && logo && !logo->activeSelf();
  }
  engine::GameObject* Go(const std::string& path, bool expect = true) {
    engine::GameObject* root = engine::GameObject::Find("UIRoot");
    engine::Transform* tr = root ? root->transform().Find(path) : nullptr;
    if (expect) {
      EXPECT_NE(tr, nullptr) << path;
    }
    return tr ? &tr->gameObject() : nullptr;
  }
  void Seconds(float s) { engine_->Step(static_cast<int>(s * 100 + 0.5f)); }
  // A tap on the playfield starts the level, as a player's finger does.
  void StartLevel() {
    const engine::Vector2 p{GetParam().w * 0.5f, GetParam().h * 0.3f};
    engine::Input::InjectPointerDown(p);
    engine_->Step();
    engine::Input::InjectPointerUp(p);
    engine_->Step();
    ASSERT_TRUE(UIManager::Instance->IsPanelActive(UIPanelEnum::UIMainPanel));
  }
  void Win(int score, int mul) {
    LevelManager::Ins->CurLevelScore = score;
    LevelManager::Ins->OpenWinPanel(mul);
    for (int i = 0; i < 10 && !UIManager::Instance->IsPanelActive(UIPanelEnum::UIResultPanel); ++i) engine_->Step();
    ASSERT_TRUE(UIManager::Instance->IsPanelActive(UIPanelEnum::UIResultPanel));
  }
  // The burst's coins in flight in the top layer.
  std::vector<engine::GameObject*> Flying() {
    std::vector<engine::GameObject*> out;
    for (engine::GameObject* go : Go("UILayer4")->ChildObjects())
      if (go->name() == "UIDiamond" && go->activeSelf()) out.push_back(go);
    return out;
  }

  std::unique_ptr<test::TestEngine> engine_;
  engine::Screen::State saved_;
};

TEST_P(UIResultPanelScreensTest, TheBurstRingsClearOfTheCounterAndLandsOnTheBalanceBelowTheStars) {
  StartLevel();
  Seconds(0.6f);  // the in-level panel's entrance
  engine::GameObject* balance = Go("UILayer2/UIMainPanel/Coins");
  ASSERT_TRUE(balance);
  const engine::Rect pill = OnScreen(*balance);
  Win(35, 3);

  // While the payout counts (1 s) no coin of the ring or of its flight covers the counter.
  engine::GameObject* counter = Go("UILayer3/UIResultPanel/GetCoin/UIText");
  ASSERT_TRUE(counter);
  std::vector<engine::ObjectRef<engine::GameObject>> burst;
  for (int frame = 0; frame < 100; ++frame) {
    const std::vector<engine::GameObject*> coins = Flying();
    for (engine::GameObject* coin : coins) {
      if (std::find(burst.begin(), burst.end(), engine::ObjectRef<engine::GameObject>(coin)) == burst.end())
        burst.emplace_back(coin);
    }
    for (engine::GameObject* coin : coins)
      EXPECT_FALSE(Overlap(OnScreen(*coin), OnScreen(*counter)))
          << "frame " << frame << ": coin " << Describe(OnScreen(*coin)) << " counter " << Describe(OnScreen(*counter));
    engine_->Step();
  }
  EXPECT_EQ(burst.size(), 8u);
  // Nor at the ring's farthest reach in any of its eight directions, whatever distances it draws.
  engine::Transform& layer = Go("UILayer4")->transform();
  const engine::Rect text = OnScreen(*counter);
  const float coinSide = 72 * engine::Canvas::RootOf(*counter)->scaleFactor();
  for (int i = 0; i < 8; ++i) {
    const engine::Vector3 dir = engine::math::Euler({0, 0, 45.0f * static_cast<float>(i)}) * engine::Vector3{0, 1, 0};
    for (float d = 0; d <= 155; d += 5) {
      const engine::Vector3 at = layer.TransformPoint(dir * d);
      const engine::Rect coin(at.x - coinSide / 2, at.y - coinSide / 2, coinSide, coinSide);
      EXPECT_FALSE(Overlap(coin, text)) << "direction " << i << " at " << d << ": " << Describe(coin);
    }
  }

  // Every coin lands where the balance is on screen (and goes back to the pool, where it stays).
  Seconds(0.5f);
  EXPECT_TRUE(Flying().empty());
  for (const engine::ObjectRef<engine::GameObject>& ref : burst) {
    engine::GameObject* coin = ref.Get();
    ASSERT_TRUE(coin);
    EXPECT_FALSE(coin->activeSelf());
    EXPECT_NEAR(coin->transform().position().x, pill.center().x, 0.5f);
    EXPECT_NEAR(coin->transform().position().y, pill.center().y, 0.5f);
  }

  // The card after its entrance: its stars clear the in-level "Day" ribbon, and all of it is on
  // screen.
  engine::GameObject* ribbon = Go("UILayer2/UIMainPanel/Top");
  ASSERT_TRUE(ribbon);
  for (const char* star : {"Star0", "Star1", "Star2"}) {
    engine::GameObject* s = Go(std::string("UILayer3/UIResultPanel/Stars/") + star);
    ASSERT_TRUE(s);
    EXPECT_FALSE(Overlap(OnScreen(*s), OnScreen(*ribbon))) << star << " " << Describe(OnScreen(*s)) << " ribbon "
                                                            << Describe(OnScreen(*ribbon));
  }
  const engine::Rect screen(0, 0, static_cast<float>(GetParam().w), static_cast<float>(GetParam().h));
  for (const char* part : {"Panel", "Stars", "NextButton", "GetCoin"}) {
    const engine::Rect r = OnScreen(*Go(std::string("UILayer3/UIResultPanel/") + part));
    EXPECT_TRUE(r.xMin() >= 0 && r.yMin() >= 0 && r.xMax() <= screen.width && r.yMax() <= screen.height)
        << part << " " << Describe(r);
  }
}

TEST_P(UIResultPanelScreensTest, BalancesOfOneToThirtyDigitsStayInTheirPillClearOfTheCoin) {
  StartLevel();
  Seconds(0.6f);
  for (const char* panel : {"UILayer2/UIMainPanel", "UILayer2/UIStartPanel"}) {
    engine::GameObject* coins = Go(std::string(panel) + "/Coins");
    ASSERT_TRUE(coins);
    UICoins* display = coins->GetComponent<UICoins>();
    ASSERT_TRUE(display);
    // The start panel is hidden while a level is played; shown, its pill is laid out the same.
    coins->transform().parent()->gameObject().SetActive(true);
    auto* label = Go(std::string(panel) + "/Coins/UIText")->GetComponent<UIText>();
    const engine::Rect pill = OnScreen(*coins);
    const engine::Rect icon = OnScreen(*Go(std::string(panel) + "/Coins/Icon"));
    const float scale = engine::Canvas::RootOf(*coins)->scaleFactor();
    for (int digits = 1; digits <= 30; ++digits) {
      const std::string balance(static_cast<size_t>(digits), '8');
      engine::PlayerPrefs::SetString("coinCount", balance);
      display->OnOpen({});
      ASSERT_EQ(label->text, balance);
      std::vector<engine::UiQuad> quads;
      label->PopulateQuads(quads, scale);
      ASSERT_FALSE(quads.empty()) << digits;
      // The outline's quad, the widest, from the label's space to the screen.
      const engine::Vector3 left = label->transform().TransformPoint({quads[0].corners[0].x, quads[0].corners[0].y, 0});
      const engine::Vector3 right = label->transform().TransformPoint({quads[0].corners[2].x, quads[0].corners[2].y, 0});
      SCOPED_TRACE(std::string(panel) + ", " + std::to_string(digits) + " digits");
      EXPECT_GE(left.x, icon.xMax() - 1);  // the coin stays uncovered
      EXPECT_LE(right.x, pill.xMax() + 1);
      EXPECT_GE(left.y, pill.yMin() - 1);
      EXPECT_LE(right.y, pill.yMax() + 1);
      // A short balance is shown at the label's own size.
      if (digits <= 4) {
        EXPECT_EQ(label->DrawnPixelSize(scale), std::lround(label->fontSize * scale));
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, UIResultPanelScreensTest,
                         ::testing::Values(Shape{540, 960}, Shape{540, 1170}, Shape{768, 1024}),
                         [](const auto& info) { return std::to_string(info.param.w) + "x" + std::to_string(info.param.h); });

}  // namespace
}  // namespace cw
