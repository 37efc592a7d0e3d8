// Texture2D: an RGBA8 image on the CPU (rows bottom to top, as GL reads them), loaded from a PNG
// or filled by code (text bitmaps, generated patterns). Every change bumps version(); the
// renderer uploads lazily when it first draws the texture or after a change.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/MathUtil.h"
#include "platform/resources/Asset.h"

namespace engine {

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Repeat, Clamp };

class Texture2D : public Asset {
 public:
  Texture2D() = default;
  Texture2D(int width, int height, Vector4 fill = {1, 1, 1, 1});

  int width() const { return width_; }
  int height() const { return height_; }
  // width * height * 4 bytes, row 0 at the bottom.
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  // Replaces the image; rgba must hold width*height*4 bytes (else it is refused and false).
  bool SetPixels(int width, int height, std::vector<std::uint8_t> rgba);
  // Same, from rows stored top to bottom (as image files and SDL surfaces hold them).
  bool SetPixelsTopDown(int width, int height, const std::uint8_t* rgba, int pitchBytes);
  // The image resized for the caller to fill in place (rows bottom to top): what a texture drawn
  // anew on every change (a counting label) writes into, so its buffer is grown once, not made
  // each time. The contents are unspecified until written; marks the texture changed.
  std::vector<std::uint8_t>& EditPixels(int width, int height);
  Vector4 GetPixel(int x, int y) const;
  void SetPixel(int x, int y, const Vector4& color);

  FilterMode filterMode = FilterMode::Bilinear;
  WrapMode wrapMode = WrapMode::Repeat;
  bool mipmaps = true;

  // A PNG (or any stb_image format); null with error on failure.
  static std::shared_ptr<Texture2D> LoadFromFile(const std::filesystem::path& file, std::string& error);
  // The widest and tallest image read: four times the package's biggest atlas (1024x512), and
  // 64 MB of pixels at most.
  static constexpr int kMaxSide = 4096;
  static std::shared_ptr<Texture2D> LoadFromMemory(const std::uint8_t* data, std::size_t size, std::string& error);
  // A 1x1 white texture, shared.
  static const std::shared_ptr<Texture2D>& White();

  std::uint64_t version() const { return version_; }
  void MarkChanged() { ++version_; }
  std::shared_ptr<void> gpu;  // the renderer's copy

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
  std::uint64_t version_ = 1;
};

}  // namespace engine
