// LayerMask: the 32 named layers objects sit on, and masks of them for ray casts.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerMask {
 public:
  // -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  // Empty when the layer has no name.
  static std::string LayerToName(int layer);
  static int GetMask(std::initializer_list<std::string_view> names);
  // Names a layer (levels add their own); false for an index outside 0..31.
  static bool SetLayerName(int layer, std::string name);
  static void ResetNames();
};

}  // namespace engine
