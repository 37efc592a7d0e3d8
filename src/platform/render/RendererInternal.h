// What the renderer's files share: the GPU copies of meshes and textures, the draw lists and the
// renderer's own state. Private to src/platform/render.
#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/MathUtil.h"
#include "platform/render/QuadAtlas.h"
#include "platform/render/QuadBatch.h"
#include "platform/render/Renderer.h"

namespace engine {

class Camera;
class Mesh;
class Texture2D;
class Material;

namespace render_detail {

// GPU copies carry the generation of the context they were made in; a copy from a context that
// is gone is neither used nor deleted (its objects went with the context).
extern int g_liveGeneration;
extern int g_nextGeneration;
// The live renderer's atlas, which slots go back to when their texture goes.
extern QuadAtlas* g_liveAtlas;

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  std::uint64_t version = 0;
  int generation = 0;
  ~GpuMesh() {
    if (generation != g_liveGeneration || generation == 0) return;
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
  }
};

// A texture's own GPU copy (id, for meshes and what the atlas does not take) and its slot in the
// quads' atlas; either may be missing.
struct GpuTexture {
  GLuint id = 0;
  std::uint64_t version = 0;
  int generation = 0;
  QuadAtlas::Slot slot;
  std::uint64_t slotVersion = 0;
  int slotGeneration = 0;
  ~GpuTexture() {
    if (slot.page >= 0 && slotGeneration == g_liveGeneration && slotGeneration != 0 && g_liveAtlas)
      g_liveAtlas->Free(slot);
    if (generation != g_liveGeneration || generation == 0 || id == 0) return;
    glDeleteTextures(1, &id);
  }
};

struct DrawItem {
  Mesh* mesh;
  Material* material;
  bool mirrored;
  Matrix4 model;
  Vector4 tint;
  float distance;
  bool merges = false;  // its run is one the renderer merges with its neighbours
};

// What a merged draw was built from: when a frame gathers the same pieces where they were, the
// merged geometry on the GPU is drawn again as it is. A mesh is known by its GPU copy, held
// weakly, so a new mesh made where a freed one was is never taken for it.
struct MergeKey {
  std::weak_ptr<void> gpu;
  std::uint64_t version;
  Matrix4 model;
  Vector4 tint;
};

// Small meshes of one material, put into world space on the CPU and drawn in one call.
struct MergedBatch {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  std::vector<MergeKey> keys;
};

struct QuadVertex {
  Vector3 pos;
  Vector2 uv;
  Vector4 color;
  Vector2 local;  // place in the whole graphic, for a material's effect
  float second;   // 1: samples the run's second texture
};

// Quads [first, last) drawn in one call from one or two textures.
struct QuadRun {
  size_t first, last;
  GLuint texture, secondTexture;  // 0: none
};

}  // namespace render_detail

struct Renderer::Impl {
  using GpuMesh = render_detail::GpuMesh;
  using DrawItem = render_detail::DrawItem;
  using QuadVertex = render_detail::QuadVertex;

  int generation = 0;
  GLuint meshProgram = 0, skyProgram = 0, quadProgram = 0;
  GLuint instanceBuffer = 0;
  GLuint quadVao = 0, quadVbo = 0, quadIbo = 0;
  GLuint skyVao = 0;
  size_t quadCapacity = 0;
  std::map<std::string, GLint> meshLoc, skyLoc, quadLoc;
  std::vector<float> instanceData;
  std::vector<DrawItem> opaque, transparent;
  // The merged draws of this frame, in the order they are drawn (kept between frames).
  std::vector<render_detail::MergedBatch> merged;
  size_t mergedUsed = 0;
  std::vector<float> mergeVerts;
  std::vector<GLuint> mergeIndices;
  std::vector<QuadVertex> quadVerts;
  std::vector<render_detail::QuadRun> quadRuns;
  render_detail::QuadAtlas atlas;
  std::vector<const QuadCommand*> particleQuads;
  std::vector<QuadCommand> particleCommands;

  GLint M(const char* name) {
    auto it = meshLoc.find(name);
    if (it != meshLoc.end()) return it->second;
    return meshLoc[name] = glGetUniformLocation(meshProgram, name);
  }
  GLint Q(const char* name) {
    auto it = quadLoc.find(name);
    if (it != quadLoc.end()) return it->second;
    return quadLoc[name] = glGetUniformLocation(quadProgram, name);
  }
  GLint S(const char* name) {
    auto it = skyLoc.find(name);
    if (it != skyLoc.end()) return it->second;
    return skyLoc[name] = glGetUniformLocation(skyProgram, name);
  }

  GpuMesh* Upload(Mesh& mesh);
  GLuint TextureOf(Texture2D* tex);
  void DrawCamera(Camera& cam, int width, int height, RenderStats& stats);
  void DrawItems(std::vector<DrawItem>& items, bool instanced, RenderStats& stats);
  // Draws items [first, last) (runs of small meshes sharing one material and facing) as one mesh.
  void DrawMerged(const std::vector<DrawItem>& items, size_t first, size_t last, RenderStats& stats);
  void DrawQuads(const std::vector<QuadCommand>& quads, const Matrix4& viewProj, bool additiveAll, RenderStats& stats,
                 int screenHeight);
  void SetFogUniforms(GLint camPos, GLint fog, GLint fogColor, const Vector3& eye, bool on);
};

}  // namespace engine
