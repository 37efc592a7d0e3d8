// The settings group: the button folds the group out and in, the switches flip the stored
// settings at once with their icons following, and a missing icon is named in the log.
#include "ui/panels/UISetGroup.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/Image.h"
#include "ui/panels/PanelsFixture.h"

namespace cw {
namespace {

constexpr const char* kSets = "UILayer2/UIStartPanel/Sets";

class UISetGroupTest : public test::PanelsFixture {
 protected:
  std::string Icon(const char* button) {
    const auto& sprite = Go(std::string(kSets) + "/Child/" + button)->GetComponent<engine::Image>()->sprite;
    return sprite ? sprite->name() : "";
  }
  void FoldOut() {
    Tap(std::string(kSets) + "/SetBtn");
    ASSERT_TRUE(Go(std::string(kSets) + "/Child")->activeSelf());
  }
};

TEST_F(UISetGroupTest, TheButtonFoldsTheGroupOutAndInAndItsBackStaysHidden) {
  EXPECT_FALSE(Go(std::string(kSets) + "/Child")->activeSelf());
  FoldOut();
  EXPECT_FALSE(Go(std::string(kSets) + "/Child/Back")->activeSelf());  // position 0 has no back
  Tap(std::string(kSets) + "/SetBtn");
  EXPECT_FALSE(Go(std::string(kSets) + "/Child")->activeSelf());
}

TEST_F(UISetGroupTest, SwitchesFlipTheStoredSettingsAndTheIconsFollow) {
  EXPECT_EQ(Icon("Sound"), "icon_sound");  // the opening showed the stored state
  EXPECT_EQ(Icon("Shake"), "icon_shock");
  FoldOut();
  struct Step {
    const char* button;
    bool sound, vibrate;
    const char* soundIcon;
    const char* shakeIcon;
  };
  for (const Step& s : {Step{"Sound", false, true, "icon_nosound", "icon_shock"},
                        Step{"Shake", false, false, "icon_nosound", "icon_noshock"},
                        Step{"Sound", true, false, "icon_sound", "icon_noshock"},
                        Step{"Shake", true, true, "icon_sound", "icon_shock"}}) {
    Tap(std::string(kSets) + "/Child/" + s.button);
    EXPECT_EQ(GameData::IsSound(), s.sound) << s.button;  // read back from the store
    EXPECT_EQ(GameData::IsVibrate(), s.vibrate) << s.button;
    EXPECT_EQ(Icon("Sound"), s.soundIcon) << s.button;
    EXPECT_EQ(Icon("Shake"), s.shakeIcon) << s.button;
  }
  EXPECT_FALSE(Shown(UIPanelEnum::UIMainPanel));  // none of these taps started the level
}

TEST_F(UISetGroupTest, AMissingIconIsNamedInTheLogAndTheButtonKeepsItsOwn) {
  AtlasManager::allprites.erase("icon_nosound");
  FoldOut();
  Tap(std::string(kSets) + "/Child/Sound");
  EXPECT_FALSE(GameData::IsSound());
  EXPECT_TRUE(engine->log().Has(engine::LogLevel::Error, "can not get atlas sprite = icon_nosound"));
  EXPECT_EQ(Icon("Sound"), "icon_sound");
}

}  // namespace
}  // namespace cw
