// Themes: the palettes of assets/tracks/themes.txt (docs/levels.md), one block per theme. A
// track names one; the build colours the sky, the fog, the light and the materials of the road
// and the scenery with it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cw::levels {

class Themes {
 public:
  using Colour = std::array<double, 3>;
  struct Theme {
    std::string name;
    int sourceLine = 0;  // where its block begins
    Colour sky{}, horizon{}, fog{}, ambient{};
    Colour ground{}, sand{}, grass{}, tree{};
    Colour road{}, side{}, line{}, light{};
  };

  // Reads a themes file; false with Errors() ("FILE:LINE: ENTRY: WHAT") when it has a fault.
  bool Read(std::string_view text, const std::string& file);

  const std::vector<Theme>& All() const { return themes_; }
  const Theme* Find(std::string_view name) const;
  // "meadow, dusk, ..." for messages.
  std::string Names() const;
  const std::vector<std::string>& Errors() const { return errors_; }

 private:
  std::vector<Theme> themes_;
  std::vector<std::string> errors_;
};

}  // namespace cw::levels
