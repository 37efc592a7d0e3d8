// The composition root: every game folder's component types, registered in each engine run.
#include "app/GameComponents.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/app/Engine.h"
#include "platform/log/LogCapture.h"
#include "platform/serialize/ComponentRegistry.h"

namespace {

using engine::ComponentRegistry;

// One type of each folder that offers some, so a folder left out of the root shows.
constexpr const char* kGameTypes[] = {"GameMain", "IEnumeratorTool", "AssetManager", "Pools", "AudioManager", "LevelManager",
                                      "Road", "CallbackListener", "UIManager", "GameAdsManager", "OrvConfigGetter"};

TEST(GameComponentsTest, EnginesOneAfterAnotherEachRegisterTheGameTypesAfresh) {
  engine::LogCapture log;
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    engine::Engine e;
    for (const char* name : kGameTypes) EXPECT_EQ(ComponentRegistry::Find(name), nullptr) << name;
    EXPECT_NO_THROW(cw::RegisterGameComponents());
    for (const char* name : kGameTypes) EXPECT_NE(ComponentRegistry::Find(name), nullptr) << name;
    EXPECT_NE(ComponentRegistry::Find("Camera"), nullptr);  // beside the engine's own
  }
}

TEST(GameComponentsTest, RegisteringTheGameTypesTwiceInOneRunIsRefused) {
  engine::LogCapture log;
  engine::Engine e;
  cw::RegisterGameComponents();
  try {
    cw::RegisterGameComponents();
    FAIL() << "a second registration went through";
  } catch (const std::logic_error& err) {
    EXPECT_STREQ(err.what(), "component type \"GameMain\" is registered twice");
  }
}

}  // namespace
