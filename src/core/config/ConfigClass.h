// ConfigClass: the current language and the resource folders the game builds paths from.
#pragma once

#include <string_view>

#include "core/data/LanguageType.h"

namespace cw {

class ConfigClass {
 public:
  // SimpleChinese until the stored player data is read; then the player's language.
  static LanguageType CurLanguageType;

  static constexpr std::string_view SoundPath = "Sounds/";                 // sound clips
  static constexpr std::string_view EffectPath = "Effects/";               // particle effects
  static constexpr std::string_view GoodsIconPath = "UI/Atlas/GoodsIcon/";  // item icons
};

}  // namespace cw
