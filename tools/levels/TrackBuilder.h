// TrackBuilder: a Track laid out as its level scene: the cameras, the light, the render settings
// and the scenery of a base scene (assets/templates/Track/Base.json) in the theme's colours, the
// heroine, the track pieces (the templates of assets/templates/Track, placed with overrides), the
// props and the roads, cut at each gap and raised at each step. The theme's materials go beside it as Resources/Themes/NAME/*.mat.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "Themes.h"
#include "Track.h"

namespace cw::levels {

class TrackBuilder {
 public:
  using Json = nlohmann::ordered_json;

  // The scene of track; base gives the objects it does not lay itself ("Directional Light",
  // "Render Settings", "Environment"); the theme recolours them.
  static Json Scene(const Track& track, const Themes::Theme& theme, const Json& base);
  // The theme's materials by resource path ("Themes/meadow/Top") and their contents.
  static std::vector<std::pair<std::string, Json>> Materials(const Themes::Theme& theme);
  // The materials of the base scene and of the road that a theme replaces, by their base names.
  static const std::vector<std::string>& ThemedMaterials();
};

}  // namespace cw::levels
