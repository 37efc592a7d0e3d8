/*
 * Copies meshes and textures to the GPU on demand and hands back the copy while its version and
 * context generation still match. Upload and TextureOf are called as things are drawn, so an
 * unused asset costs nothing here; each keeps its copy in the asset's own gpu pointer. A changed
 * version refills the existing GL objects, and a copy from another context is replaced. TextureOf
 * gets its smaller levels from UploadMipLevels, which filters with the weights Taps works out.
 */
#include <GLES3/gl3.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/render/Mesh.h"
#include "platform/render/RendererInternal.h"
#include "platform/render/Texture2D.h"

// The GPU copies of meshes and textures, made again when their version changes.
namespace engine {

using namespace render_detail;

namespace {

// The mipmaps are made here rather than by glGenerateMipmap: a software driver (llvmpipe) compiles
// a blit shader for that at its first use, some 20 ms of the first frame. Each level is filtered
// from the one above as the drivers' blit does it: each texel samples its centre bilinearly (for
// an even size, the mean of 2x2 texels; an odd size leans the samples across). The scratch levels
// are kept, so a later upload allocates nothing.
struct MipTap {
  // One destination texel's two source texels along an axis; the value is i0 + f * (i1 - i0).
  int i0, i1;
  float f;  // the weight of i1
};

// Maps each destination centre back into the source. From 4 to 2 the positions are 0.5 and 2.5, so
// each is the mean of a pair; from 5 to 2 they are 0.75 and 3.25, mixing texels 0 and 1, then 3
// and 4. At the edges the clamps keep both indices inside, so from 1 to 1 reads texel 0 twice.
void Taps(int from, int to, std::vector<MipTap>& taps) {
  taps.resize(static_cast<size_t>(to));
  const float scale = static_cast<float>(from) / static_cast<float>(to);
  for (int i = 0; i < to; ++i) {
    const float u = std::clamp((static_cast<float>(i) + 0.5f) * scale - 0.5f, 0.0f, static_cast<float>(from - 1));
    const int i0 = static_cast<int>(u);
    taps[static_cast<size_t>(i)] = {i0, std::min(i0 + 1, from - 1), u - static_cast<float>(i0)};
  }
}

// Fills every level below the base of the bound texture, halving down to 1x1: 8x2 gives 4x1, 2x1,
// 1x1. The pixels must hold width * height * 4 bytes. The static scratch buffers mean it must not
// run on two threads at once.
void UploadMipLevels(int width, int height, const std::uint8_t* pixels) {
  static std::vector<std::uint8_t> even, odd;
  static std::vector<MipTap> xs, ys;
  const std::uint8_t* src = pixels;
  int w = width, h = height;
  for (int level = 1; w > 1 || h > 1; ++level) {
    const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
    // The two buffers take turns because src points into the last one written; resizing or writing
    // that one would destroy the level being read.
    std::vector<std::uint8_t>& dst = level % 2 ? odd : even;
    dst.resize(static_cast<size_t>(nw) * static_cast<size_t>(nh) * 4);
    Taps(w, nw, xs);
    Taps(h, nh, ys);
    const size_t stride = static_cast<size_t>(w) * 4;
    for (int y = 0; y < nh; ++y) {
      const MipTap ty = ys[static_cast<size_t>(y)];
      const std::uint8_t* r0 = src + static_cast<size_t>(ty.i0) * stride;
      const std::uint8_t* r1 = src + static_cast<size_t>(ty.i1) * stride;
      std::uint8_t* out = dst.data() + static_cast<size_t>(y) * static_cast<size_t>(nw) * 4;
      for (int x = 0; x < nw; ++x) {
        const MipTap tx = xs[static_cast<size_t>(x)];
        const size_t a = static_cast<size_t>(tx.i0) * 4, b = static_cast<size_t>(tx.i1) * 4;
        for (size_t c = 0; c < 4; ++c) {
          // Blends along x in both rows, then between the rows. The added 0.5 rounds to nearest,
          // as the cast alone would cut the fraction off.
          const float top = static_cast<float>(r0[a + c]) + tx.f * (static_cast<float>(r0[b + c]) - static_cast<float>(r0[a + c]));
          const float bottom = static_cast<float>(r1[a + c]) + tx.f * (static_cast<float>(r1[b + c]) - static_cast<float>(r1[a + c]));
          out[static_cast<size_t>(x) * 4 + c] = static_cast<std::uint8_t>(top + ty.f * (bottom - top) + 0.5f);
        }
      }
    }
    glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, nw, nh, 0, GL_RGBA, GL_UNSIGNED_BYTE, dst.data());
    src = dst.data();
    w = nw;
    h = nh;
  }
}

}  // namespace

// Returns the mesh's up-to-date copy, or null for a mesh that fails its validity check. The
// pointer is owned by mesh.gpu. Making or refilling a copy changes the array buffer binding and
// leaves no vertex array bound.
GpuMesh* Renderer::Impl::Upload(Mesh& mesh) {
  auto* gpu = static_cast<GpuMesh*>(mesh.gpu.get());
  if (gpu && gpu->generation == generation && gpu->version == mesh.version()) return gpu;
  std::string why;
  if (!mesh.IsValid(&why)) {
    // Draw nothing rather than read outside the buffers; say so once per version.
    if (!gpu || gpu->version != mesh.version()) {
      Log::Warning("Renderer: mesh \"" + mesh.name() + "\" is not drawn: " + why);
      // The placeholder keeps generation 0, so it never passes as a usable copy and deletes no GL
      // objects. Its version stops the warning from repeating until the mesh changes.
      auto empty = std::make_shared<GpuMesh>();
      empty->version = mesh.version();
      mesh.gpu = empty;
    }
    return nullptr;
  }
  if (!gpu || gpu->generation != generation) {
    auto fresh = std::make_shared<GpuMesh>();
    fresh->generation = generation;
    glGenVertexArrays(1, &fresh->vao);
    glGenBuffers(1, &fresh->vbo);
    glGenBuffers(1, &fresh->ibo);
    glBindVertexArray(fresh->vao);
    glBindBuffer(GL_ARRAY_BUFFER, fresh->vbo);
    const GLsizei stride = 12 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
    // Attribute pointers remember the array buffer bound when they are set, so 0 to 3 read this
    // mesh's vertices and 4 to 8 the shared instance buffer. The 80-byte stride is four matrix
    // columns and a tint, and divisor 1 advances them once per instance.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    for (int i = 0; i < 5; ++i) {
      glEnableVertexAttribArray(4 + i);
      glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, 20 * sizeof(float), reinterpret_cast<void*>(i * 4 * sizeof(float)));
      glVertexAttribDivisor(4 + i, 1);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, fresh->ibo);
    glBindVertexArray(0);
    mesh.gpu = fresh;
    gpu = fresh.get();
  }
  const auto& v = mesh.vertices();
  const auto& n = mesh.normals();
  const auto& uv = mesh.uv();
  const auto& col = mesh.colors();
  std::vector<float> data;
  data.reserve(v.size() * 12);
  for (size_t i = 0; i < v.size(); ++i) {
    const Vector3 nn = i < n.size() ? n[i] : Vector3(0);  // none: the shader takes the face's
    const Vector2 tt = i < uv.size() ? uv[i] : Vector2(0);
    const Vector4 cc = i < col.size() ? col[i] : Vector4(1);
    data.insert(data.end(), {v[i].x, v[i].y, v[i].z, nn.x, nn.y, nn.z, tt.x, tt.y, cc.r, cc.g, cc.b, cc.a});
  }
  // New and changed copies meet here. A changed mesh keeps its GL objects and only their contents
  // are replaced, through the element buffer its vertex array remembers.
  glBindVertexArray(gpu->vao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu->vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
  std::vector<GLuint> idx(mesh.triangles().begin(), mesh.triangles().end());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(GLuint)), idx.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  gpu->indexCount = static_cast<GLsizei>(idx.size());
  // Stamped after the data is sent, so the next call with this version returns early.
  gpu->version = mesh.version();
  return gpu;
}

// Returns the texture's own GL copy, with the white texture standing in for a null or empty one.
// An upload leaves the texture bound to the active unit, so callers bind what they draw with
// afterwards.
GLuint Renderer::Impl::TextureOf(Texture2D* tex) {
  if (!tex || tex->width() == 0 || tex->height() == 0) tex = Texture2D::White().get();
  auto* gpu = static_cast<GpuTexture*>(tex->gpu.get());
  if (gpu && gpu->id != 0 && gpu->generation == generation && gpu->version == tex->version()) return gpu->id;
  // The record is replaced only when neither its texture nor its atlas slot belongs to this
  // context; dropping it while the slot is live would give the slot back to the atlas.
  if (!gpu || (gpu->generation != generation && gpu->slotGeneration != generation)) {
    tex->gpu = std::make_shared<GpuTexture>();
    gpu = static_cast<GpuTexture*>(tex->gpu.get());
  }
  // The copy may so far be only in the atlas, or from a context that is gone.
  if (gpu->id == 0 || gpu->generation != generation) {
    gpu->generation = generation;
    glGenTextures(1, &gpu->id);
  }
  glBindTexture(GL_TEXTURE_2D, gpu->id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex->width(), tex->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, tex->pixels().data());
  const bool mip = tex->mipmaps;
  if (mip && tex->pixels().size() >= static_cast<size_t>(tex->width()) * static_cast<size_t>(tex->height()) * 4)
    UploadMipLevels(tex->width(), tex->height(), tex->pixels().data());
  const bool point = tex->filterMode == FilterMode::Point;
  // Point filtering reads the base level alone, even when smaller levels were uploaded.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  point ? GL_NEAREST : (mip ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
  const GLint wrap = tex->wrapMode == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  gpu->version = tex->version();
  return gpu->id;
}

}  // namespace engine
