/*
 * Culls, sorts and batches a frame's meshes, labels and particles, and issues their GL calls.
 * Render runs the quad drawers, hands each camera to DrawCamera and finishes with the screen
 * quads. DrawCamera turns visible renderers into draw items sorted so that equal ones lie
 * together; DrawItems then draws them instanced or passes neighbouring small runs to DrawMerged,
 * while labels, particles and the interface go through DrawQuads. Scratch lists and merged batches
 * live in Impl and are reused, so they are cleared or rewound before refilling. The draw helpers
 * rely on the program, blend and depth state their caller has set.
 */
#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/QuadBatch.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Texture2D.h"
#include "platform/render/RendererInternal.h"

// The passes of a frame: per camera the clear or sky, opaque meshes instanced, transparent ones
// back to front, world quads and particles; then the interface over everything.
namespace engine {

using namespace render_detail;

namespace {

// The Flowlight band of a material for the quad shader: (centre, half width, strength, slant) in
// the graphic's 0..1 space; strength 0 (no band) for any other material or none. "_XOffset" 0
// puts the whole band just off the left edge and 1.08 just off the right, the run a sweep tweens.
Vector4 FlowlightBand(const Material* m) {
  // Strength 0 is what marks "no band", so the other three values do not matter here.
  if (!m || m->shader != ShaderKind::Flowlight) return {0, 0, 0, 0};
  const float halfWidth = std::max(m->HasProperty("_Width") ? m->GetFloat("_Width") : 0.12f, 0.001f);
  const float strength = m->HasProperty("_Strength") ? m->GetFloat("_Strength") : 0.75f;
  const float slant = 0.3f;
  // With the defaults reach is 0.12 + 0.15 = 0.27, so "_XOffset" 0 gives centre -0.27, 0.54 gives
  // 0.5 and 1.08 gives 1.27: the sweep starts and ends the same distance outside the graphic.
  const float reach = halfWidth + slant * 0.5f;
  const float centre = -reach + m->GetFloat("_XOffset") / 1.08f * (1 + 2 * reach);
  return {centre, halfWidth, std::max(strength, 0.0f), slant};
}

// Points with dot(n, p) + d >= 0 lie on the inner side; n has unit length, so that sum is a
// distance in world units.
struct Plane {
  Vector3 n;
  float d;
};

// Takes the six planes straight from a view-projection matrix: a point is inside when -w <= x, y,
// z <= w in clip space, and each inequality is a sum or difference of matrix rows. glm indexes
// columns, hence the transpose to reach the rows.
std::array<Plane, 6> FrustumPlanes(const Matrix4& m) {
  std::array<Plane, 6> planes;
  const glm::mat4 t = glm::transpose(m);
  const Vector4 rows[4] = {t[0], t[1], t[2], t[3]};
  const Vector4 eq[6] = {rows[3] + rows[0], rows[3] - rows[0], rows[3] + rows[1],
                         rows[3] - rows[1], rows[3] + rows[2], rows[3] - rows[2]};
  for (int i = 0; i < 6; ++i) {
    // Dividing by the normal's length makes d comparable with a sphere's radius; without it
    // SphereVisible would compare mismatched units.
    const float len = glm::length(Vector3(eq[i]));
    planes[i] = {Vector3(eq[i]) / len, eq[i].w / len};
  }
  return planes;
}

// Rejects a sphere only when it lies wholly behind one plane. One that is outside near a corner of
// the frustum may still pass, which costs a draw but never loses a visible mesh.
bool SphereVisible(const std::array<Plane, 6>& planes, const Vector3& c, float r) {
  for (const Plane& p : planes)
    if (glm::dot(p.n, c) + p.d < -r) return false;
  return true;
}

}  // namespace

// Writes to whichever program is current, so the locations must belong to it. The fog vector holds
// start, end and an on/off flag; for meshes DrawItems overwrites it per material, while the eye
// and fog colour set here stay.
void Renderer::Impl::SetFogUniforms(GLint camPos, GLint fog, GLint fogColor, const Vector3& eye, bool on) {
  const RenderSettings::State& rs = RenderSettings::Get();
  glUniform3fv(camPos, 1, glm::value_ptr(eye));
  glUniform4f(fog, rs.fogStartDistance, rs.fogEndDistance, (on && rs.fog) ? 1.0f : 0.0f, 0);
  glUniform3f(fogColor, rs.fogColor.r, rs.fogColor.g, rs.fogColor.b);
}

namespace {

// A mesh drawn once (a piece of scenery, a part only one character wears) is merged with its
// neighbours of the same material; a mesh drawn more often stays instanced, so a crowd never
// switches between the two and its calls stay flat as it grows.
constexpr size_t kMergeMaxInstances = 1;
// Bounds the CPU work and upload of a rebuild: at 16 floats a vertex, a mesh of 4096 vertices
// already adds 256 KB to the merged buffer.
constexpr int kMergeMaxVertices = 4096;

// The end of the run of items sharing mesh, material and facing that starts at i.
size_t RunEnd(const std::vector<DrawItem>& items, size_t i) {
  // Starts past i, so a run holds at least one item and callers stepping to its end always
  // advance. Equal items are found only if the list is sorted to put them side by side.
  size_t j = i + 1;
  while (j < items.size() && items[j].mesh == items[i].mesh && items[j].material == items[i].material &&
         items[j].mirrored == items[i].mirrored)
    ++j;
  return j;
}

// Expects [i, j) to be one run, so the first item's mesh speaks for all of it.
bool Mergeable(const std::vector<DrawItem>& items, size_t i, size_t j) {
  return j - i <= kMergeMaxInstances && items[i].mesh->vertexCount() <= kMergeMaxVertices;
}

}  // namespace

// Claims the next batch in the pool and rebuilds its geometry only if the pieces differ from those
// it was built from. Batches are matched by position in the frame, so a still scene finds its
// geometry again while a changed order of draws forces rebuilds.
void Renderer::Impl::DrawMerged(const std::vector<DrawItem>& items, size_t first, size_t last, RenderStats& stats) {
  if (mergedUsed == merged.size()) {
    MergedBatch fresh;
    glGenVertexArrays(1, &fresh.vao);
    glGenBuffers(1, &fresh.vbo);
    glGenBuffers(1, &fresh.ibo);
    glBindVertexArray(fresh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, fresh.vbo);
    // Position, normal, uv, colour and the renderer's tint per vertex; the model matrix is the
    // identity, given as constant attributes.
    const GLsizei stride = 16 * sizeof(float);
    const int sizes[] = {3, 3, 2, 4};
    int offset = 0;
    for (int a = 0; a < 4; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset * sizeof(float)));
      offset += sizes[a];
    }
    // The tint follows the first 12 floats, at byte 48 of a 64-byte vertex. It uses location 8,
    // where instanced draws have their per-instance tint, so one shader serves both.
    glEnableVertexAttribArray(8);
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset * sizeof(float)));
    // The element buffer binding is recorded in the vertex array, so it is made while that array
    // is still bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, fresh.ibo);
    glBindVertexArray(0);
    merged.push_back(std::move(fresh));
  }
  MergedBatch& batch = merged[mergedUsed++];
  // Compares count and order as well as content: the same pieces in another order count as a
  // change.
  bool same = batch.keys.size() == last - first;
  for (size_t k = first; same && k < last; ++k) {
    const MergeKey& key = batch.keys[k - first];
    const DrawItem& item = items[k];
    const std::shared_ptr<void>& gpu = item.mesh->gpu;
    // Neither pointer ordering before the other means both share one control block. This works on
    // an expired weak pointer too, without locking it. The null test comes first because a mesh
    // not yet uploaded has no copy to compare.
    same = gpu && !key.gpu.owner_before(gpu) && !gpu.owner_before(key.gpu) && key.version == item.mesh->version() &&
           key.model == item.model && key.tint == item.tint;
  }
  if (!same) {
    batch.keys.clear();
    mergeVerts.clear();
    mergeIndices.clear();
    for (size_t k = first; k < last; ++k) {
      const DrawItem& item = items[k];
      const Mesh& mesh = *item.mesh;
      // A mesh the GPU would refuse is left out here too.
      const GpuMesh* gpu = Upload(*item.mesh);
      // Recorded after Upload, which may replace mesh.gpu, and also for pieces skipped below;
      // otherwise the key count would never equal last - first and the batch would be rebuilt
      // every frame.
      batch.keys.push_back({mesh.gpu, mesh.version(), item.model, item.tint});
      if (!gpu || gpu->indexCount == 0) continue;
      // The inverse transpose keeps normals perpendicular to their surface under uneven scale: a
      // scale of (2, 1, 1) multiplies normals by (0.5, 1, 1). The result is not renormalised here.
      const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
      const auto& v = mesh.vertices();
      const auto& n = mesh.normals();
      const auto& uv = mesh.uv();
      const auto& col = mesh.colors();
      // Indices of each mesh count from its own first vertex, so they are shifted by the vertices
      // already gathered: after a mesh of 24 there are 384 floats, 384 / 16 = 24, and index 0
      // becomes 24.
      const GLuint base = static_cast<GLuint>(mergeVerts.size() / 16);
      for (size_t i = 0; i < v.size(); ++i) {
        const Vector3 p = Vector3(item.model * Vector4(v[i], 1));
        const Vector3 nn = i < n.size() ? normalMatrix * n[i] : Vector3(0);  // none: the shader takes the face's
        const Vector2 tt = i < uv.size() ? uv[i] : Vector2(0);
        const Vector4 cc = i < col.size() ? col[i] : Vector4(1);
        const Vector4& t = item.tint;
        mergeVerts.insert(mergeVerts.end(), {p.x, p.y, p.z, nn.x, nn.y, nn.z, tt.x, tt.y, cc.r, cc.g, cc.b, cc.a, t.r,
                                             t.g, t.b, t.a});
      }
      for (int index : mesh.triangles()) mergeIndices.push_back(base + static_cast<GLuint>(index));
    }
    // Binding the vertex array also brings back its element buffer, which the second glBufferData
    // fills. The array buffer is not part of that state and has to be bound by name.
    glBindVertexArray(batch.vao);
    glBindBuffer(GL_ARRAY_BUFFER, batch.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mergeVerts.size() * sizeof(float)), mergeVerts.data(),
                 GL_DYNAMIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mergeIndices.size() * sizeof(GLuint)),
                 mergeIndices.data(), GL_DYNAMIC_DRAW);
    batch.indexCount = static_cast<GLsizei>(mergeIndices.size());
  }
  // Every piece was empty or refused. The batch stays claimed, so the batches after it keep their
  // places from frame to frame.
  if (batch.indexCount == 0) return;
  glBindVertexArray(batch.vao);
  // Locations 4 to 7 have no array enabled in this vertex array, so the shader reads these
  // constants as the matrix columns. They belong to the context and not to the vertex array, so
  // they are given at each draw.
  glVertexAttrib4f(4, 1, 0, 0, 0);
  glVertexAttrib4f(5, 0, 1, 0, 0);
  glVertexAttrib4f(6, 0, 0, 1, 0);
  glVertexAttrib4f(7, 0, 0, 0, 1);
  glDrawElements(GL_TRIANGLES, batch.indexCount, GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
  stats.drawCalls += 1;
  stats.triangles += batch.indexCount / 3;
  stats.renderers += static_cast<int>(last - first);
  stats.mergedBatches += 1;
}

// Draws the list in its order. With instanced set, the items must be sorted by material, facing
// and mesh, and equal neighbours share a call; without it each item is a draw of its own, which
// keeps the back-to-front order of transparent meshes. The mesh program must be current.
void Renderer::Impl::DrawItems(std::vector<DrawItem>& items, bool instanced, RenderStats& stats) {
  size_t i = 0;
  Material* lastMaterial = nullptr;
  while (i < items.size()) {
    const size_t j = instanced ? RunEnd(items, i) : i + 1;
    // The whole run shares this mesh, so if it cannot be drawn the run is skipped. Uploading here,
    // before the instance buffer is filled, also keeps its buffer bindings from disturbing the
    // draw below.
    GpuMesh* gpu = Upload(*items[i].mesh);
    if (!gpu || gpu->indexCount == 0) {
      i = j;
      continue;
    }
    // The small runs that follow with the same material and facing join this one in one draw.
    size_t mergedEnd = j;
    // Given the runs A, B and C C, A takes in B and stops at C, whose two instances exceed the
    // limit; the next turn of the loop draws C instanced. A small run with no such neighbour
    // leaves mergedEnd at j and is drawn from its own buffers.
    if (instanced && Mergeable(items, i, j))
      for (size_t k = j; k < items.size() && items[k].material == items[i].material &&
                         items[k].mirrored == items[i].mirrored;) {
        const size_t e = RunEnd(items, k);
        if (!Mergeable(items, k, e)) break;
        mergedEnd = k = e;
      }
    Material& mat = *items[i].material;
    // Uniforms, texture and culling are set again only when the material changes. Starting from
    // null makes the first drawn item set them, whatever an earlier call left behind.
    if (&mat != lastMaterial) {
      lastMaterial = &mat;
      glUniform1i(M("uShader"), static_cast<int>(mat.shader));
      glUniform4fv(M("uColor"), 1, glm::value_ptr(mat.color));
      glUniform4fv(M("uSecond"), 1, glm::value_ptr(mat.secondColor));
      glUniform4f(M("uTexST"), mat.textureScale.x, mat.textureScale.y, mat.textureOffset.x, mat.textureOffset.y);
      glUniform4f(M("uFog"), RenderSettings::Get().fogStartDistance, RenderSettings::Get().fogEndDistance,
                  (mat.fog && RenderSettings::Get().fog) ? 1.0f : 0.0f, 0);
      // The unit is chosen before TextureOf is called, since an upload binds its texture to the
      // active unit.
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, TextureOf(mat.mainTexture.get()));
      if (mat.doubleSided)
        glDisable(GL_CULL_FACE);
      else
        glEnable(GL_CULL_FACE);
    }
    // A mirroring transform reverses the winding of the triangles, so the front face flips with
    // it. It is set outside the material block because facing can change within one material.
    glFrontFace(items[i].mirrored ? GL_CCW : GL_CW);
    if (mergedEnd > j) {
      DrawMerged(items, i, mergedEnd, stats);
      i = mergedEnd;
      continue;
    }
    // Each instance is 20 floats, the model matrix by columns and then the tint, the layout Upload
    // gives attributes 4 to 8.
    instanceData.clear();
    for (size_t k = i; k < j; ++k) {
      const float* m = glm::value_ptr(items[k].model);
      instanceData.insert(instanceData.end(), m, m + 16);
      instanceData.insert(instanceData.end(), {items[k].tint.r, items[k].tint.g, items[k].tint.b, items[k].tint.a});
    }
    // All mesh vertex arrays read instances from this one buffer. Giving it new storage keeps its
    // name, so those arrays see the new data without being set up again.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData.size() * sizeof(float)), instanceData.data(),
                 GL_STREAM_DRAW);
    glBindVertexArray(gpu->vao);
    const GLsizei count = static_cast<GLsizei>(j - i);
    glDrawElementsInstanced(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr, count);
    glBindVertexArray(0);
    stats.drawCalls += 1;
    stats.triangles += gpu->indexCount / 3 * count;
    stats.renderers += count;
    if (count > 1) stats.instancedBatches += 1;
    i = j;
  }
  // Puts back the facing and culling that DrawCamera set, which materials and mirrored items may
  // have changed.
  glFrontFace(GL_CW);
  glEnable(GL_CULL_FACE);
}

// Packs the quads into one vertex buffer, splits them into runs and draws each run, keeping the
// given order since later quads blend over earlier ones. The quad program and blending must be set
// already, and the scissor test is left off.
void Renderer::Impl::DrawQuads(const std::vector<QuadCommand>& quads, const Matrix4& viewProj, bool additiveAll,
                               RenderStats& stats, int screenHeight) {
  if (quads.empty()) return;
  (void)additiveAll;
  (void)screenHeight;
  // The index pattern is the same for every quad, so it is rebuilt only to grow. A first call with
  // 100 quads makes room for 256; a later one with 300 makes room for max(300, 768) = 768.
  if (quadCapacity < quads.size()) {
    quadCapacity = std::max<size_t>(quads.size(), quadCapacity * 2 + 256);
    std::vector<GLuint> idx;
    idx.reserve(quadCapacity * 6);
    for (GLuint q = 0; q < quadCapacity; ++q)
      idx.insert(idx.end(), {q * 4, q * 4 + 1, q * 4 + 2, q * 4, q * 4 + 2, q * 4 + 3});
    glBindVertexArray(quadVao);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(GLuint)), idx.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
  }
  // Neighbours merge into one call, in the order they came, while they share a clip and a material
  // and sample at most two textures (an atlas page of labels and a sprite sheet, say); each
  // quad's vertices say which of the two it reads.
  quadVerts.clear();
  // Textures are placed and uploaded in this first loop, which may change texture bindings; the
  // draw loop binds what it needs afterwards.
  quadRuns.clear();
  for (size_t n = 0; n < quads.size(); ++n) {
    const QuadCommand& q = quads[n];
    Texture2D* tex = q.texture.get();
    if (!tex || tex->width() == 0 || tex->height() == 0) tex = Texture2D::White().get();
    QuadAtlas::Spot place;
    // A 1x1 texture gives the same texel wherever it is sampled, so its coordinates need no range
    // check.
    const bool single = tex->width() == 1 && tex->height() == 1;
    // Past the edge a slot's border ends: a quad sampling outside 0..1 keeps its own texture.
    const bool inside = single || std::all_of(q.uvs.begin(), q.uvs.end(), [](const Vector2& uv) {
                          return uv.x >= 0 && uv.x <= 1 && uv.y >= 0 && uv.y <= 1;
                        });
    // A quad the atlas does not take samples its own texture, with offset 0 and span 1 leaving its
    // uvs as they are.
    if (!inside || !atlas.Place(*tex, place)) place = {TextureOf(tex), Vector4(0, 0, 1, 1)};
    const GLuint id = place.page;
    QuadRun* run = quadRuns.empty() ? nullptr : &quadRuns.back();
    // With textures A, B, A, C, the first three quads share a run with A first and B second; C
    // would be a third, so it opens a new run. A quad's clip and material are checked against the
    // run's first quad.
    if (!run || q.clip != quads[run->first].clip || q.material != quads[run->first].material ||
        (id != run->texture && run->secondTexture != 0 && id != run->secondTexture)) {
      quadRuns.push_back({n, n, id, 0});
      run = &quadRuns.back();
    } else if (id != run->texture && run->secondTexture == 0) {
      run->secondTexture = id;
    }
    run->last = n + 1;
    const float second = id == run->texture ? 0.0f : 1.0f;
    const Vector2 origin(place.st.x, place.st.y), span(place.st.z, place.st.w);
    for (int k = 0; k < 4; ++k)
      quadVerts.push_back({q.corners[k], origin + q.uvs[k] * span, q.color, q.local[k], second});
  }
  glBindVertexArray(quadVao);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadVerts.size() * sizeof(QuadVertex)), quadVerts.data(),
               GL_STREAM_DRAW);
  glUniformMatrix4fv(Q("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniform1i(Q("uTex"), 0);
  glUniform1i(Q("uTex2"), 1);
  for (const QuadRun& run : quadRuns) {
    const size_t i = run.first, j = run.last;
    glUniform4fv(Q("uFlow"), 1, glm::value_ptr(FlowlightBand(quads[i].material.get())));
    glActiveTexture(GL_TEXTURE1);
    // A run with one texture binds it to both units, so the second sampler still has something
    // valid bound. Unit 0 is made active last, ready for later binds.
    glBindTexture(GL_TEXTURE_2D, run.secondTexture != 0 ? run.secondTexture : run.texture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, run.texture);
    const Vector4& clip = quads[i].clip;
    // A negative width or height means no clipping. The rectangle is in framebuffer pixels from
    // the bottom left, as glScissor takes it.
    if (clip.z >= 0 && clip.w >= 0) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(static_cast<GLint>(clip.x), static_cast<GLint>(clip.y), static_cast<GLsizei>(clip.z),
                static_cast<GLsizei>(clip.w));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    // The offset is in bytes into the index buffer: a run starting at quad 10 begins at 10 * 6 * 4
    // = 240.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((j - i) * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(i * 6 * sizeof(GLuint)));
    stats.drawCalls += 1;
    stats.triangles += static_cast<int>((j - i) * 2);
  }
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  stats.quads += static_cast<int>(quads.size());
}

// Draws the world for one camera: clear, cull, sort, opaque, transparent, labels, particles. The
// order matters, as the blended passes test against the depth the opaque meshes wrote but write
// none themselves.
void Renderer::Impl::DrawCamera(Camera& cam, int width, int height, RenderStats& stats) {
  // The camera's rect is in fractions of the frame: x 0.5 and width 0.5 of 1280 pixels give a
  // viewport from 640, 640 wide. Sizes are kept to at least one pixel.
  const GLint vx = static_cast<GLint>(cam.rect.x * width), vy = static_cast<GLint>(cam.rect.y * height);
  const GLsizei vw = std::max(1, static_cast<int>(cam.rect.z * width)), vh = std::max(1, static_cast<int>(cam.rect.w * height));
  glViewport(vx, vy, vw, vh);
  // glClear ignores the viewport but obeys the scissor, so this keeps one camera's clear out of
  // another's part of the frame.
  glEnable(GL_SCISSOR_TEST);
  glScissor(vx, vy, vw, vh);
  const Matrix4 view = cam.worldToCameraMatrix();
  const Matrix4 proj = cam.projectionMatrix();
  const Matrix4 vp = proj * view;
  const Vector3 eye = cam.transform().position();
  const Light* light = Light::Main();
  const Vector3 lightDir = light ? glm::normalize(light->direction()) : glm::normalize(Vector3(0.3f, -1.0f, 0.5f));
  const Vector3 lightColor = light ? Vector3(light->color) * light->intensity : Vector3(1.0f);

  // A depth clear has no effect while depth writes are masked off.
  glDepthMask(GL_TRUE);
  switch (cam.clearFlags) {
    case CameraClearFlags::Gradient:
      // The sky triangle supplies the colour, so only depth is cleared. Depth test, culling and
      // blending are off so that nothing holds the triangle back or mixes it with old pixels.
      glClear(GL_DEPTH_BUFFER_BIT);
      glDisable(GL_DEPTH_TEST);
      glDisable(GL_CULL_FACE);
      glDisable(GL_BLEND);
      glUseProgram(skyProgram);
      glUniformMatrix4fv(S("uInvViewProj"), 1, GL_FALSE, glm::value_ptr(glm::inverse(vp)));
      glUniform3f(S("uTop"), cam.skyTopColor.r, cam.skyTopColor.g, cam.skyTopColor.b);
      glUniform3f(S("uHorizon"), cam.skyHorizonColor.r, cam.skyHorizonColor.g, cam.skyHorizonColor.b);
      glUniform3fv(S("uSunDir"), 1, glm::value_ptr(lightDir));
      glUniform3fv(S("uSunColor"), 1, glm::value_ptr(lightColor));
      glBindVertexArray(skyVao);
      glDrawArrays(GL_TRIANGLES, 0, 3);
      glBindVertexArray(0);
      stats.drawCalls += 1;
      break;
    case CameraClearFlags::SolidColor:
      glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClearFlags::Nothing: break;
  }
  glDisable(GL_SCISSOR_TEST);

  // Gather what this camera sees.
  const auto planes = FrustumPlanes(vp);
  opaque.clear();
  transparent.clear();
  for (MeshRenderer* r : MeshRenderer::All()) {
    if (!r->IsVisible()) continue;
    // Masking with 31 keeps the shift within the mask's 32 bits; layer 5 tests bit value 32.
    if (!(cam.cullingMask & (1 << (r->gameObject().layer() & 31)))) continue;
    auto mesh = r->filter()->sharedMesh();
    // Zero extents on a mesh with vertices are taken as bounds not yet computed. Left so, the
    // sphere would have radius 0 and the mesh would vanish as soon as its centre left the view.
    if (mesh->bounds().extents == Vector3(0) && mesh->vertexCount() > 0) mesh->RecalculateBounds();
    const Matrix4 model = r->transform().localToWorldMatrix();
    const Bounds& b = mesh->bounds();
    const Vector3 centre = Vector3(model * Vector4(b.center, 1));
    // The longest matrix column is the largest axis scale, so the sphere still encloses an
    // unevenly scaled mesh: scale (1, 3, 2) with extents of length 2 gives radius 6.
    const float scale = std::max({glm::length(Vector3(model[0])), glm::length(Vector3(model[1])), glm::length(Vector3(model[2]))});
    if (!SphereVisible(planes, centre, glm::length(b.extents) * scale)) continue;
    Material* mat = r->material ? r->material.get() : Material::Default().get();
    // A negative determinant means the transform mirrors the mesh and so reverses its winding.
    const bool mirrored = glm::determinant(Matrix4(model)) < 0;
    DrawItem item{mesh.get(), mat, mirrored, model, r->tint, glm::length(centre - eye)};
    (mat->transparent ? transparent : opaque).push_back(item);
  }
  // By facing before mesh; then, within a material and facing, the runs that merge come first,
  // so they lie together and take one call, however the meshes' addresses fall.
  const auto byMesh = [](const DrawItem& a, const DrawItem& b) {
    if (a.material != b.material) return a.material < b.material;
    if (a.mirrored != b.mirrored) return a.mirrored < b.mirrored;
    return a.mesh < b.mesh;
  };
  // Two sorts are needed: run lengths can be counted only once equal meshes lie together, and the
  // second sort depends on them. Meshes A, B B B, C of one material become A, C, B B B, so A and C
  // can merge. Items of a run carry the same flag, so the second sort does not split it.
  std::sort(opaque.begin(), opaque.end(), byMesh);
  for (size_t i = 0; i < opaque.size();) {
    const size_t j = RunEnd(opaque, i);
    const bool merges = Mergeable(opaque, i, j);
    for (size_t k = i; k < j; ++k) opaque[k].merges = merges;
    i = j;
  }
  std::sort(opaque.begin(), opaque.end(), [&](const DrawItem& a, const DrawItem& b) {
    if (a.material != b.material || a.mirrored != b.mirrored || a.merges == b.merges) return byMesh(a, b);
    return a.merges;
  });
  // Lower render queues draw first, and within a queue the farthest, measured to the centre of the
  // bounds. The sort is stable so that equal items keep their gathered order and do not flicker.
  std::stable_sort(transparent.begin(), transparent.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.material->renderQueue != b.material->renderQueue) return a.material->renderQueue < b.material->renderQueue;
    return a.distance > b.distance;
  });

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);
  glUseProgram(meshProgram);
  glUniformMatrix4fv(M("uViewProj"), 1, GL_FALSE, glm::value_ptr(vp));
  glUniform3fv(M("uLightDir"), 1, glm::value_ptr(lightDir));
  glUniform3fv(M("uLightColor"), 1, glm::value_ptr(lightColor));
  const RenderSettings::State& rs = RenderSettings::Get();
  glUniform3f(M("uAmbSky"), rs.ambientSkyColor.r, rs.ambientSkyColor.g, rs.ambientSkyColor.b);
  glUniform3f(M("uAmbGround"), rs.ambientGroundColor.r, rs.ambientGroundColor.g, rs.ambientGroundColor.b);
  glUniform1f(M("uBands"), static_cast<float>(rs.toonBands));
  glUniform1i(M("uTex"), 0);
  SetFogUniforms(M("uCamPos"), M("uFog"), M("uFogColor"), eye, true);
  DrawItems(opaque, true, stats);

  glEnable(GL_BLEND);
  // Alpha has its own factors so that blending over an opaque pixel leaves it opaque: source alpha
  // 0.5 over 1 gives 0.5 + 0.5 = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  DrawItems(transparent, false, stats);

  // Labels in the world, then effects.
  glDisable(GL_CULL_FACE);
  glUseProgram(quadProgram);
  glUniform1i(Q("uTex"), 0);
  SetFogUniforms(Q("uCamPos"), Q("uFog"), Q("uFogColor"), eye, true);
  DrawQuads(QuadBatch::commands(QuadSpace::World), vp, false, stats, height);

  const Quaternion camRot = cam.transform().rotation();
  std::vector<ParticleSystem*> systems;
  for (ParticleSystem* ps : ParticleSystem::All())
    if (ps->particleCount() > 0 && ps->gameObject().activeInHierarchy() &&
        (cam.cullingMask & (1 << (ps->gameObject().layer() & 31))))
      systems.push_back(ps);
  // Systems are ordered by their sorting order alone, ties keeping their listed order; neither
  // systems nor their particles are sorted by depth.
  std::stable_sort(systems.begin(), systems.end(),
                   [](const ParticleSystem* a, const ParticleSystem* b) { return a->sortingOrder < b->sortingOrder; });
  for (ParticleSystem* ps : systems) {
    particleCommands.clear();
    auto tex = ps->drawTexture();
    for (const Particle& p : ps->particles()) {
      const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
      // Half the side of the quad, since the corners are offset both ways from the centre. Size 2
      // with endSize 0.5 at half its life gives 2 * 0.75 * 0.5 = 0.75, a quad 1.5 wide.
      const float size = p.size * math::Lerp(1.0f, ps->endSize, t) * 0.5f;
      // The particle's roll is applied first and the camera's rotation after it, so the quad faces
      // the camera and spins within the screen plane.
      const Quaternion spin = camRot * math::AngleAxis(p.rotation, math::kForward);
      const Vector3 right = spin * math::kRight * size, up = spin * math::kUp * size;
      QuadCommand q;
      q.space = QuadSpace::World;
      // Bottom left, top left, top right, bottom right: the uvs follow the same order, and the
      // shared index pattern needs the corners to go round the quad.
      q.corners = {p.position - right - up, p.position - right + up, p.position + right + up, p.position + right - up};
      q.uvs = {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)};
      q.color = p.color;
      q.color.a *= math::Lerp(1.0f, ps->endAlpha, t);
      q.texture = tex;
      particleCommands.push_back(std::move(q));
    }
    // DrawQuads draws at once, so the blend mode is set per system just before it.
    if (ps->additive)
      glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    DrawQuads(particleCommands, vp, ps->additive, stats, height);
    stats.particles += ps->particleCount();
  }
  // Undoes the particles' blending and the depth mask, so the next camera starts with depth writes
  // on.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_TRUE);
}

// Draws a frame from the current cameras and quad commands. The statistics start from zero, and
// the merged batches are rewound once per frame rather than per camera, so each camera's draws
// come back to the batches they used before.
void Renderer::Render(int width, int height) {
  stats_ = {};
  Impl& im = *impl_;
  im.mergedUsed = 0;
  // A zero size, as a minimised window may report, would divide by zero in the projection.
  width = std::max(width, 1);
  height = std::max(height, 1);
  // World drawers run once, before any camera, and all cameras draw the same commands.
  QuadBatch::RunDrawers(QuadSpace::World);
  const auto cameras = Camera::allCameras();
  // With no camera nothing else would clear the frame, and the interface would be drawn over old
  // pixels.
  if (cameras.empty()) {
    glViewport(0, 0, width, height);
    glClearColor(0.12f, 0.12f, 0.14f, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  for (Camera* cam : cameras) im.DrawCamera(*cam, width, height, stats_);

  // The interface, over everything.
  QuadBatch::RunDrawers(QuadSpace::Screen);
  glViewport(0, 0, width, height);
  // Without a depth test the order of the commands alone decides what lies on top.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(im.quadProgram);
  glUniform1i(im.Q("uTex"), 0);
  im.SetFogUniforms(im.Q("uCamPos"), im.Q("uFog"), im.Q("uFogColor"), Vector3(0), false);
  // One unit is one pixel with the origin at the bottom left, the same space as the quads' clip
  // rectangles.
  const Matrix4 ortho = glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
  im.DrawQuads(QuadBatch::commands(QuadSpace::Screen), ortho, false, stats_, height);
  glUseProgram(0);
}

}  // namespace engine
