// Renderer: draws the world with OpenGL ES 3.0 into the current context. Per camera, by depth:
// the clear (gradient sky or colour), opaque meshes grouped by mesh and material and drawn
// instanced (meshes drawn once, merged per material and facing), then world quads (labels) and
// particles, then transparent meshes back to front;
// after every camera the screen quads of the interface. Needs a current GL ES 3 context; made
// by the windowed driver only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/RenderStats.h"

namespace engine {

class Renderer {
 public:
  // Null with error when the shaders do not build.
  static std::unique_ptr<Renderer> Create(std::string& error);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Renders one frame into the default framebuffer of width x height pixels.
  void Render(int width, int height);
  const RenderStats& stats() const { return stats_; }

  // The framebuffer's pixels as RGBA, rows top to bottom (as image files want them).
  static std::vector<std::uint8_t> ReadPixels(int width, int height);
  // Writes the current framebuffer to a PNG; false with error when it cannot.
  static bool SaveScreenshot(const std::string& file, int width, int height, std::string& error);

 private:
  Renderer() = default;
  struct Impl;
  std::unique_ptr<Impl> impl_;
  RenderStats stats_;
};

}  // namespace engine
