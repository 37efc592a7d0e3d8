// What the tests that play a built track in their own process share: the game's description for
// level 1 of a track package, and the level's player.
#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/App.h"
#include "app/InputScript.h"
#include "core/level/LevelManager.h"
#include "player/PlayerController.h"

namespace cw::test {

// Level 1 of the package, muted, its data in `dataDir`: started by a tap at (270, 300), or by
// the bot with `autoplay`.
inline cw::AppDesc TrackLevelDesc(const std::string& package, const std::filesystem::path& dataDir,
                                  bool autoplay = false) {
  cw::AppDesc desc;
  desc.packageDir = package;
  desc.dataDir = dataDir;
  desc.mute = true;
  desc.level = 1;
  desc.autoplay = autoplay;
  if (!autoplay) {
    std::string error;
    desc.script = cw::InputScript::Parse("200 down 270 300\n201 up 270 300\n", "tap", error);
    EXPECT_TRUE(desc.script) << error;
  }
  return desc;
}

inline cw::PlayerController* LevelPlayer() {
  cw::LevelManager* manager = cw::LevelManager::Ins.Get();
  return manager ? manager->Player.Get() : nullptr;
}

}  // namespace cw::test
