// A sprite's settings file beside its PNG (UI/....sprite): border, pivot, pixels per unit, read
// as a sprite's load reads it.
#include <filesystem>

#include "FuzzSupport.h"
#include "platform/ui/Sprite.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  cw::fuzz::QuietLog();
  static const std::filesystem::path png = [] {
    const auto file = cw::fuzz::WriteInput("input.png", "");
    std::filesystem::copy_file(std::filesystem::path(CHARMWALK_PACKAGE_DIR) / "Resources/Textures/RoadLine.png", file,
                               std::filesystem::copy_options::overwrite_existing);
    return file;
  }();
  cw::fuzz::WriteInput("input.sprite", cw::fuzz::Text(data, size));
  std::string error;
  (void)engine::Sprite::LoadFromFile(png, error);
  return 0;
}
