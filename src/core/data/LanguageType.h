// LanguageType: the player's language as stored in the preferences and read by the
// tables and text helpers. The values are stored as ints, so they never change.
#pragma once

namespace cw {

enum class LanguageType : int {
  Chinese = 0,
  SimpleChinese = 1,
  ChineseTraditional = 2,
  English = 3,
  Russian = 4,
  Portuguese = 5,
  Vietnamese = 6,
  Japanese = 7,
};

}  // namespace cw
