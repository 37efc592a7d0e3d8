/*
 * Translates between layer names, indexes and bit masks through one process-wide table of 32
 * names. The table is filled with the defaults on first use, and later renames affect every lookup
 * until the names are reset.
 */
#include "platform/object/LayerMask.h"

#include <array>

namespace engine {
namespace {

std::array<std::string, 32> Defaults() {
  std::array<std::string, 32> names{};
  names[0] = "Default";
  names[1] = "TransparentFX";
  names[2] = "Ignore Raycast";
  names[4] = "Water";
  names[5] = "UI";
  names[8] = "Road";
  return names;
}

std::array<std::string, 32>& Names() {
  static std::array<std::string, 32> names = Defaults();
  return names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  // An unnamed slot holds an empty string, so without this test an empty name would match one,
  // index 3 by default.
  if (name.empty()) return -1;
  for (int i = 0; i < 32; ++i)
    if (Names()[i] == name) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) { return layer >= 0 && layer < 32 ? Names()[layer] : std::string(); }

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  int mask = 0;
  // Unknown names add no bit. With the default names, "Default" and "UI" give 1 | 32 = 33.
  for (std::string_view n : names)
    if (int layer = NameToLayer(n); layer >= 0) mask |= 1 << layer;
  return mask;
}

bool LayerMask::SetLayerName(int layer, std::string name) {
  if (layer < 0 || layer >= 32) return false;
  Names()[layer] = std::move(name);
  return true;
}

void LayerMask::ResetNames() { Names() = Defaults(); }

}  // namespace engine
