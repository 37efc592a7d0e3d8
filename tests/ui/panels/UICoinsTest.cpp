// The coin display: every digit of a big balance, following each change of it.
#include "ui/panels/UICoins.h"

#include <gtest/gtest.h>

#include "platform/prefs/PlayerPrefs.h"
#include "ui/UIText.h"
#include "ui/panels/PanelsFixture.h"

namespace cw {
namespace {

class UICoinsTest : public test::PanelsFixture {
 protected:
  const std::string& Shown(const char* path) { return Go(path)->GetComponent<UIText>()->text; }
};

TEST_F(UICoinsTest, TheBalanceInFullDigitsFollowingEveryChange) {
  constexpr const char* kStart = "UILayer2/UIStartPanel/Coins/UIText";
  constexpr const char* kMain = "UILayer2/UIMainPanel/Coins/UIText";
  EXPECT_EQ(Shown(kStart), "0");
  engine::PlayerPrefs::SetString("coinCount", "123456789012345678901234567890");
  GameData::CoinCount();  // the balance as another run left it
  GameData::UpdateCoin(1);
  EXPECT_EQ(Shown(kStart), "123456789012345678901234567891");
  EXPECT_EQ(Shown(kMain), "123456789012345678901234567891");  // hidden, it follows too
  GameData::UpdateCoin(-2);
  EXPECT_EQ(Shown(kStart), "123456789012345678901234567889");
}

}  // namespace
}  // namespace cw
