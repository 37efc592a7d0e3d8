/*
 * Sets up and tears down the renderer's GL objects and reads finished frames back as pixels or PNG
 * files. Each successful set of programs takes a new generation number, and GL names are valid
 * just while their generation is the live one. Create publishes that number and the atlas for the
 * rest of the render code, and the destructor withdraws them.
 */
#include "platform/render/Renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstddef>
#include <string>

#include <stb_image_write.h>

#include "platform/render/RenderShaders.h"
#include "platform/render/RendererInternal.h"
#include "platform/resources/FileContents.h"

namespace engine {

using namespace render_detail;

namespace render_detail {

// 0 means no live renderer. Numbering starts at 1 and counts up, so resources from an earlier
// context do not match a later one.
int g_liveGeneration = 0;
int g_nextGeneration = 1;
// Not owned: it points into the live renderer's Impl.
QuadAtlas* g_liveAtlas = nullptr;

}  // namespace render_detail

std::unique_ptr<Renderer> Renderer::Create(std::string& error) {
  std::unique_ptr<Renderer> r(new Renderer());
  r->impl_ = std::make_unique<Impl>();
  Impl& im = *r->impl_;
  im.meshProgram = Link(kMeshVS, kMeshFS, error);
  if (!im.meshProgram) return nullptr;
  im.skyProgram = Link(kSkyVS, kSkyFS, error);
  if (!im.skyProgram) return nullptr;
  im.quadProgram = Link(kQuadVS, kQuadFS, error);
  if (!im.quadProgram) return nullptr;
  // Taken once all three programs have linked. From here on the destructor sees a live generation
  // and releases the GL objects, also when the error check at the end fails.
  im.generation = g_nextGeneration++;
  g_liveGeneration = im.generation;
  g_liveAtlas = &im.atlas;
  glGenBuffers(1, &im.instanceBuffer);
  glGenVertexArrays(1, &im.skyVao);
  glGenVertexArrays(1, &im.quadVao);
  glGenBuffers(1, &im.quadVbo);
  glGenBuffers(1, &im.quadIbo);
  // The vertex array records the attribute layout, the vertex buffer behind each attribute and the
  // index buffer. The index buffer must therefore be bound while the array is, and the array
  // unbound afterwards so later binds do not alter it.
  glBindVertexArray(im.quadVao);
  glBindBuffer(GL_ARRAY_BUFFER, im.quadVbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(offsetof(QuadVertex, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(offsetof(QuadVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(offsetof(QuadVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(offsetof(QuadVertex, local)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(offsetof(QuadVertex, second)));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, im.quadIbo);
  glBindVertexArray(0);
  if (GLenum e = glGetError(); e != GL_NO_ERROR) {
    error = "GL error " + std::to_string(e) + " while setting up";
    return nullptr;
  }
  return r;
}

Renderer::~Renderer() {
  if (!impl_) return;
  Impl& im = *impl_;
  // With another generation live, these names belong to a context that is gone, and deleting them
  // could hit the newer renderer's objects.
  if (im.generation != 0 && im.generation == g_liveGeneration) {
    glDeleteProgram(im.meshProgram);
    glDeleteProgram(im.skyProgram);
    glDeleteProgram(im.quadProgram);
    glDeleteBuffers(1, &im.instanceBuffer);
    glDeleteBuffers(1, &im.quadVbo);
    glDeleteBuffers(1, &im.quadIbo);
    glDeleteVertexArrays(1, &im.quadVao);
    glDeleteVertexArrays(1, &im.skyVao);
    im.atlas.DeletePages();
    for (const MergedBatch& b : im.merged) {
      glDeleteVertexArrays(1, &b.vao);
      glDeleteBuffers(1, &b.vbo);
      glDeleteBuffers(1, &b.ibo);
    }
    // Marks all remaining GL names as dead, so later users such as QuadAtlas::Place do not take
    // them for current.
    g_liveGeneration = 0;
    g_liveAtlas = nullptr;
  }
}

// Reads the framebuffer currently bound. GL delivers the bottom row first and images start at the
// top, so rows are flipped: at height 3, output row 0 comes from raw row 2.
std::vector<std::uint8_t> Renderer::ReadPixels(int width, int height) {
  std::vector<std::uint8_t> raw(static_cast<size_t>(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  std::vector<std::uint8_t> out(raw.size());
  const size_t row = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y)
    std::copy_n(raw.data() + static_cast<size_t>(height - 1 - y) * row, row, out.data() + static_cast<size_t>(y) * row);
  // Blending can leave any alpha in the framebuffer; the picture must be opaque.
  for (size_t i = 3; i < out.size(); i += 4) out[i] = 255;
  return out;
}

bool Renderer::SaveScreenshot(const std::string& file, int width, int height, std::string& error) {
  if (width <= 0 || height <= 0) {
    error = "nothing to capture";
    return false;
  }
  const auto pixels = ReadPixels(width, height);
  // Encoded in memory and written by the one file write, so a full disk or a file-size limit is
  // an error rather than a truncated picture.
  std::string png;
  // One filter for every row (each neighbour's difference): trying all five per row took longer
  // than packing the frame.
  stbi_write_force_png_filter = 1;
  // The encoder may hand over its output in several pieces, so each is appended to the string
  // passed as context.
  auto append = [](void* to, void* data, int size) { static_cast<std::string*>(to)->append(static_cast<const char*>(data), static_cast<size_t>(size)); };
  if (!stbi_write_png_to_func(append, &png, width, height, 4, pixels.data(), width * 4)) {
    error = "cannot encode " + file;
    return false;
  }
  std::string why;
  if (WriteFileContents(file, png, why)) return true;
  error = file + ": " + why;
  return false;
}

}  // namespace engine
