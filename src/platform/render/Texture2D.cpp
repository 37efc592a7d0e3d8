/*
 * Keeps an image as one packed RGBA byte vector and converts to and from 0..1 floats where colors
 * go in or out. A file passes through LoadFromFile and LoadFromMemory to SetPixelsTopDown, which
 * flips the decoded rows into the buffer that EditPixels has resized. The methods that alter an
 * existing image raise its version, directly or through EditPixels.
 */
#include "platform/render/Texture2D.h"

#include <algorithm>
#include <cstring>

#include <stb_image.h>

#include "platform/resources/FileContents.h"

namespace engine {
namespace {
// Clamping comes first so that a value above 1 stays at 255 instead of wrapping; adding 0.5 rounds
// to nearest, so 0.5 gives 128.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

Texture2D::Texture2D(int width, int height, Vector4 fill) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  pixels_.resize(static_cast<size_t>(width_) * height_ * 4);
  for (size_t i = 0; i < pixels_.size(); i += 4) {
    pixels_[i] = ToByte(fill.r);
    pixels_[i + 1] = ToByte(fill.g);
    pixels_[i + 2] = ToByte(fill.b);
    pixels_[i + 3] = ToByte(fill.a);
  }
}

bool Texture2D::SetPixels(int width, int height, std::vector<std::uint8_t> rgba) {
  // The exact size is required because later indexing trusts it: a 2x2 image takes 16 bytes. A
  // refusal leaves the old image and version as they were.
  if (width < 0 || height < 0 || rgba.size() != static_cast<size_t>(width) * height * 4) return false;
  width_ = width;
  height_ = height;
  pixels_ = std::move(rgba);
  MarkChanged();
  return true;
}

bool Texture2D::SetPixelsTopDown(int width, int height, const std::uint8_t* rgba, int pitchBytes) {
  if (width < 0 || height < 0 || (width * height > 0 && (!rgba || pitchBytes < width * 4))) return false;
  std::vector<std::uint8_t>& out = EditPixels(width, height);
  // Source row y lands in row height - 1 - y, so with three rows the first becomes row 2. Source
  // rows are pitchBytes apart and may carry padding; stored rows are packed.
  for (int y = 0; y < height; ++y)
    std::memcpy(out.data() + static_cast<size_t>(height - 1 - y) * width * 4, rgba + static_cast<size_t>(y) * pitchBytes,
                static_cast<size_t>(width) * 4);
  return true;
}

std::vector<std::uint8_t>& Texture2D::EditPixels(int width, int height) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  pixels_.resize(static_cast<size_t>(width_) * height_ * 4);
  // The version rises before the caller has written anything, so later writes through a kept
  // reference need their own MarkChanged.
  MarkChanged();
  return pixels_;
}

Vector4 Texture2D::GetPixel(int x, int y) const {
  if (width_ == 0 || height_ == 0) return {0, 0, 0, 0};
  // Reads outside the image take the nearest edge pixel, whereas SetPixel ignores such positions.
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const std::uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture2D::SetPixel(int x, int y, const Vector4& c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  std::uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = ToByte(c.a);
  MarkChanged();
}

std::shared_ptr<Texture2D> Texture2D::LoadFromMemory(const std::uint8_t* data, std::size_t size, std::string& error) {
  // stb takes the length as an int, so a larger size would not survive the casts below.
  if (!data || size == 0 || size > 0x7fffffff) {
    error = "empty image";
    return nullptr;
  }
  int w = 0, h = 0, n = 0;
  // The header first: a small file may claim a picture of gigabytes, refused before it is decoded.
  if (!stbi_info_from_memory(data, static_cast<int>(size), &w, &h, &n)) {
    const char* why = stbi_failure_reason();
    error = std::string("not a readable image (") + (why ? why : "unknown format") + ")";
    return nullptr;
  }
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
    error = "an image of " + std::to_string(w) + "x" + std::to_string(h) + " pixels; at most " + std::to_string(kMaxSide) +
            "x" + std::to_string(kMaxSide) + " are read";
    return nullptr;
  }
  // The last argument makes stb deliver four channels whatever the file holds, which the w * 4
  // pitch relies on.
  stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &n, 4);
  if (!pixels) {
    // Out of memory, say, leaves no reason: the message still says what failed.
    const char* why = stbi_failure_reason();
    error = std::string("not a readable image (") + (why ? why : "the decoder gave no reason") + ")";
    return nullptr;
  }
  auto tex = std::make_shared<Texture2D>();
  tex->SetPixelsTopDown(w, h, pixels, w * 4);
  stbi_image_free(pixels);
  return tex;
}

std::shared_ptr<Texture2D> Texture2D::LoadFromFile(const std::filesystem::path& file, std::string& error) {
  const auto contents = ReadFileContents(file, error);
  if (!contents) return nullptr;
  const std::string& bytes = *contents;
  auto tex = LoadFromMemory(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), error);
  if (tex) tex->set_name(file.stem().string());
  return tex;
}

// Built on the first call and shared by all callers, so changing its pixels changes them for
// everyone.
const std::shared_ptr<Texture2D>& Texture2D::White() {
  static const std::shared_ptr<Texture2D> white = std::make_shared<Texture2D>(1, 1);
  return white;
}

}  // namespace engine
