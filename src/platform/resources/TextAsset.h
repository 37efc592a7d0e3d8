// TextAsset: a text or binary file loaded by resource path.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/resources/Asset.h"

namespace engine {

class TextAsset : public Asset {
 public:
  std::string text;
  std::vector<std::uint8_t> bytes() const { return {text.begin(), text.end()}; }
};

}  // namespace engine
