#include <GLES3/gl3.h>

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

GpuMesh* Renderer::Impl::Upload(Mesh& mesh) {
  auto* gpu = static_cast<GpuMesh*>(mesh.gpu.get());
  if (gpu && gpu->generation == generation && gpu->version == mesh.version()) return gpu;
  std::string why;
  if (!mesh.IsValid(&why)) {
    // Draw nothing rather than read outside the buffers; say so once per version.
    if (!gpu || gpu->version != mesh.version()) {
      Log::Warning("Renderer: mesh \"" + mesh.name() + "\" is not drawn: " + why);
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
  glBindVertexArray(gpu->vao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu->vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
  std::vector<GLuint> idx(mesh.triangles().begin(), mesh.triangles().end());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(GLuint)), idx.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  gpu->indexCount = static_cast<GLsizei>(idx.size());
  gpu->version = mesh.version();
  return gpu;
}

GLuint Renderer::Impl::TextureOf(Texture2D* tex) {
  if (!tex || tex->width() == 0 || tex->height() == 0) tex = Texture2D::White().get();
  auto* gpu = static_cast<GpuTexture*>(tex->gpu.get());
  if (gpu && gpu->id != 0 && gpu->generation == generation && gpu->version == tex->version()) return gpu->id;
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
  if (mip) glGenerateMipmap(GL_TEXTURE_2D);
  const bool point = tex->filterMode == FilterMode::Point;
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
