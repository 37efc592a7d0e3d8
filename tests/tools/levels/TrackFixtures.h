// What the track tests share: the fixture folder, a file read whole, and the fixture palettes.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "Themes.h"

namespace cw::test {

inline const std::filesystem::path kTrackFixtures = std::filesystem::path(CHARMWALK_SOURCE_DIR) / "tests/fixtures/tracks";

inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline const levels::Themes& TestThemes() {
  static const levels::Themes themes = [] {
    levels::Themes t;
    EXPECT_TRUE(t.Read(ReadText(kTrackFixtures / "themes.txt"), "themes.txt"));
    return t;
  }();
  return themes;
}

}  // namespace cw::test
