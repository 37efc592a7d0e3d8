// Images and fonts from outside: a picture too big for the game is refused by its header before
// it is decoded, and every decoder failure comes with its own reason, never a null or a stale one.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/Texture2D.h"
#include "platform/ui/Font.h"

namespace engine {
namespace {

std::uint32_t Crc32(const std::string& bytes) {
  std::uint32_t crc = 0xffffffffu;
  for (const char c : bytes) {
    crc ^= static_cast<std::uint8_t>(c);
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void Put32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xff);
}

// A PNG whose header claims width x height and whose data is a few bytes.
std::string PngClaiming(std::uint32_t width, std::uint32_t height) {
  auto chunk = [](const std::string& type, const std::string& data) {
    std::string c;
    Put32(c, static_cast<std::uint32_t>(data.size()));
    const std::string body = type + data;
    c += body;
    Put32(c, Crc32(body));
    return c;
  };
  std::string header;
  Put32(header, width);
  Put32(header, height);
  header += std::string("\x08\x02\x00\x00\x00", 5);
  return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", std::string("\x78\x9c\x03\x00\x00\x00\x00\x01", 8)) +
         chunk("IEND", "");
}

TEST(DecodedAssetLimitsTest, ImagesOverTheSizeCapOrUnreadableSayWhy) {
  const struct {
    const char* name;
    std::string bytes;
    std::string error;  // a prefix of it
  } cases[] = {
      {"16384x16384 in a few bytes", PngClaiming(16384, 16384), "an image of 16384x16384 pixels; at most 4096x4096 are read"},
      {"taller than the cap", PngClaiming(16, 5000), "an image of 16x5000 pixels; at most 4096x4096 are read"},
      {"a header and no pixels", PngClaiming(64, 64), "not a readable image ("},
      {"not an image", "GIF? no, just text", "not a readable image ("},
  };
  for (const auto& c : cases) {
    std::string error;
    const auto texture =
        Texture2D::LoadFromMemory(reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size(), error);
    EXPECT_EQ(texture, nullptr) << c.name;
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.name << ": " << error;
    EXPECT_EQ(error.find("(null)"), std::string::npos) << c.name;
  }
}

TEST(DecodedAssetLimitsTest, AFontThatIsNoFontSaysSoAndNotSdlsLastError) {
  // Whatever SDL said last is not the font's reason.
  SDL_SetError("Late swap tearing currently unsupported");
  std::string error;
  EXPECT_EQ(Font::LoadFromMemory({}, error), nullptr);
  EXPECT_EQ(error, "an empty file, not a font");
  SDL_SetError("Late swap tearing currently unsupported");
  EXPECT_EQ(Font::LoadFromMemory({'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'}, error), nullptr);
  EXPECT_EQ(error.rfind("not a font file: ", 0), 0u) << error;
  EXPECT_EQ(error.find("Late swap"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
