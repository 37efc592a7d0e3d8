#include "platform/render/Renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <stb_image_write.h>

#include "platform/log/Log.h"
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

namespace engine {
namespace {

// GPU copies carry the generation of the context they were made in; a copy from a context that
// is gone is neither used nor deleted (its objects went with the context).
int g_liveGeneration = 0;
int g_nextGeneration = 1;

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

struct GpuTexture {
  GLuint id = 0;
  std::uint64_t version = 0;
  int generation = 0;
  ~GpuTexture() {
    if (generation != g_liveGeneration || generation == 0) return;
    glDeleteTextures(1, &id);
  }
};

constexpr const char* kMeshVS = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aM0;
layout(location = 5) in vec4 aM1;
layout(location = 6) in vec4 aM2;
layout(location = 7) in vec4 aM3;
layout(location = 8) in vec4 aTint;
uniform mat4 uViewProj;
uniform vec4 uTexST;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec2 vRawUv;
out vec4 vColor;
out vec4 vTint;
void main() {
  mat4 m = mat4(aM0, aM1, aM2, aM3);
  vec4 w = m * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = transpose(inverse(mat3(m))) * aNormal;
  vUv = aUv * uTexST.xy + uTexST.zw;
  vRawUv = aUv;
  vColor = aColor;
  vTint = aTint;
  gl_Position = uViewProj * w;
}
)";

constexpr const char* kMeshFS = R"(#version 300 es
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec2 vRawUv;
in vec4 vColor;
in vec4 vTint;
uniform int uShader;
uniform vec4 uColor;
uniform vec4 uSecond;
uniform sampler2D uTex;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbSky;
uniform vec3 uAmbGround;
uniform float uBands;
uniform vec3 uCamPos;
uniform vec4 uFog;
uniform vec3 uFogColor;
out vec4 oColor;
void main() {
  vec4 c = uColor;
  if (uSecond.a > 0.0 && uShader != 1) c.rgb = mix(uSecond.rgb, uColor.rgb, clamp(vRawUv.y, 0.0, 1.0));
  c *= vTint;
  if (uShader == 1 || uShader == 2) c *= texture(uTex, vUv);
  if (uShader == 3) c *= vColor;
  vec3 rgb = c.rgb;
  if (uShader == 2) {
    vec3 n;
    if (dot(vNormal, vNormal) < 1e-8) {
      // A mesh without normals is shaded flat, by the face's own slope (towards the viewer).
      n = normalize(cross(dFdy(vWorld), dFdx(vWorld)));
    } else {
      n = normalize(vNormal);
      if (!gl_FrontFacing) n = -n;
    }
    float ndl = max(dot(n, -uLightDir), 0.0);
    if (uBands > 1.5) {
      float b = ndl * uBands;
      ndl = (floor(b) + smoothstep(0.42, 0.58, fract(b))) / uBands;
    }
    vec3 ambient = mix(uAmbGround, uAmbSky, n.y * 0.5 + 0.5);
    rgb = c.rgb * (ambient + uLightColor * ndl);
  }
  if (uFog.z > 0.5) {
    float d = length(vWorld - uCamPos);
    float f = clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    rgb = mix(rgb, uFogColor, f * f * (3.0 - 2.0 * f));
  }
  oColor = vec4(rgb, c.a);
}
)";

constexpr const char* kSkyVS = R"(#version 300 es
out vec2 vNdc;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

constexpr const char* kSkyFS = R"(#version 300 es
precision highp float;
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
out vec4 oColor;
void main() {
  vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
  vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
  float up = dir.y;
  // The blue comes in within a few degrees of the horizon, as a camera looking down sees little
  // more of the sky than that.
  float k = pow(smoothstep(0.0, 0.14, up), 0.7);
  // A straight blend of peach and blue goes grey in the middle: lift it towards white there.
  vec3 c = mix(uHorizon, uTop, k) + vec3(0.06) * k * (1.0 - k) * 4.0;
  // Below the horizon the haze deepens a little towards the ground colour of the fog.
  c = mix(c, uHorizon * 0.92, smoothstep(0.0, -0.5, up));
  float sun = max(dot(dir, -uSunDir), 0.0);
  c += uSunColor * (pow(sun, 48.0) * 0.35 + pow(sun, 6.0) * 0.08);
  oColor = vec4(c, 1.0);
}
)";

constexpr const char* kQuadVS = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
  vUv = aUv;
  vColor = aColor;
  vWorld = aPos;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

constexpr const char* kQuadFS = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform sampler2D uTex;
uniform vec3 uCamPos;
uniform vec4 uFog;
uniform vec3 uFogColor;
out vec4 oColor;
void main() {
  vec4 c = texture(uTex, vUv) * vColor;
  if (uFog.z > 0.5) {
    float d = length(vWorld - uCamPos);
    float f = clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    c.rgb = mix(c.rgb, uFogColor, f);
    c.a *= 1.0 - f * f;
  }
  oColor = c;
}
)";

GLuint Compile(GLenum kind, const char* src, std::string& error) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string("shader does not compile: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

GLuint Link(const char* vs, const char* fs, std::string& error) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
  if (!v) return 0;
  GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
  if (!f) {
    glDeleteShader(v);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    error = std::string("shaders do not link: ") + log;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

struct Plane {
  Vector3 n;
  float d;
};

std::array<Plane, 6> FrustumPlanes(const Matrix4& m) {
  std::array<Plane, 6> planes;
  const glm::mat4 t = glm::transpose(m);
  const Vector4 rows[4] = {t[0], t[1], t[2], t[3]};
  const Vector4 eq[6] = {rows[3] + rows[0], rows[3] - rows[0], rows[3] + rows[1],
                         rows[3] - rows[1], rows[3] + rows[2], rows[3] - rows[2]};
  for (int i = 0; i < 6; ++i) {
    const float len = glm::length(Vector3(eq[i]));
    planes[i] = {Vector3(eq[i]) / len, eq[i].w / len};
  }
  return planes;
}

bool SphereVisible(const std::array<Plane, 6>& planes, const Vector3& c, float r) {
  for (const Plane& p : planes)
    if (glm::dot(p.n, c) + p.d < -r) return false;
  return true;
}

struct DrawItem {
  Mesh* mesh;
  Material* material;
  bool mirrored;
  Matrix4 model;
  Vector4 tint;
  float distance;
};

struct QuadVertex {
  Vector3 pos;
  Vector2 uv;
  Vector4 color;
};

}  // namespace

struct Renderer::Impl {
  int generation = 0;
  GLuint meshProgram = 0, skyProgram = 0, quadProgram = 0;
  GLuint instanceBuffer = 0;
  GLuint quadVao = 0, quadVbo = 0, quadIbo = 0;
  GLuint skyVao = 0;
  size_t quadCapacity = 0;
  std::map<std::string, GLint> meshLoc, skyLoc, quadLoc;
  std::vector<float> instanceData;
  std::vector<DrawItem> opaque, transparent;
  std::vector<QuadVertex> quadVerts;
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
  void DrawQuads(const std::vector<QuadCommand>& quads, const Matrix4& viewProj, bool additiveAll, RenderStats& stats,
                 int screenHeight);
  void SetFogUniforms(GLint camPos, GLint fog, GLint fogColor, const Vector3& eye, bool on);
};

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
  if (gpu && gpu->generation == generation && gpu->version == tex->version()) return gpu->id;
  if (!gpu || gpu->generation != generation) {
    auto fresh = std::make_shared<GpuTexture>();
    fresh->generation = generation;
    glGenTextures(1, &fresh->id);
    tex->gpu = fresh;
    gpu = fresh.get();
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

void Renderer::Impl::SetFogUniforms(GLint camPos, GLint fog, GLint fogColor, const Vector3& eye, bool on) {
  const RenderSettings::State& rs = RenderSettings::Get();
  glUniform3fv(camPos, 1, glm::value_ptr(eye));
  glUniform4f(fog, rs.fogStartDistance, rs.fogEndDistance, (on && rs.fog) ? 1.0f : 0.0f, 0);
  glUniform3f(fogColor, rs.fogColor.r, rs.fogColor.g, rs.fogColor.b);
}

void Renderer::Impl::DrawItems(std::vector<DrawItem>& items, bool instanced, RenderStats& stats) {
  size_t i = 0;
  Material* lastMaterial = nullptr;
  while (i < items.size()) {
    size_t j = i + 1;
    if (instanced)
      while (j < items.size() && items[j].mesh == items[i].mesh && items[j].material == items[i].material &&
             items[j].mirrored == items[i].mirrored)
        ++j;
    GpuMesh* gpu = Upload(*items[i].mesh);
    if (!gpu || gpu->indexCount == 0) {
      i = j;
      continue;
    }
    Material& mat = *items[i].material;
    if (&mat != lastMaterial) {
      lastMaterial = &mat;
      glUniform1i(M("uShader"), static_cast<int>(mat.shader));
      glUniform4fv(M("uColor"), 1, glm::value_ptr(mat.color));
      glUniform4fv(M("uSecond"), 1, glm::value_ptr(mat.secondColor));
      glUniform4f(M("uTexST"), mat.textureScale.x, mat.textureScale.y, mat.textureOffset.x, mat.textureOffset.y);
      glUniform4f(M("uFog"), RenderSettings::Get().fogStartDistance, RenderSettings::Get().fogEndDistance,
                  (mat.fog && RenderSettings::Get().fog) ? 1.0f : 0.0f, 0);
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, TextureOf(mat.mainTexture.get()));
      if (mat.doubleSided)
        glDisable(GL_CULL_FACE);
      else
        glEnable(GL_CULL_FACE);
    }
    glFrontFace(items[i].mirrored ? GL_CCW : GL_CW);
    instanceData.clear();
    for (size_t k = i; k < j; ++k) {
      const float* m = glm::value_ptr(items[k].model);
      instanceData.insert(instanceData.end(), m, m + 16);
      instanceData.insert(instanceData.end(), {items[k].tint.r, items[k].tint.g, items[k].tint.b, items[k].tint.a});
    }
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
  glFrontFace(GL_CW);
  glEnable(GL_CULL_FACE);
}

void Renderer::Impl::DrawQuads(const std::vector<QuadCommand>& quads, const Matrix4& viewProj, bool additiveAll,
                               RenderStats& stats, int screenHeight) {
  if (quads.empty()) return;
  (void)additiveAll;
  (void)screenHeight;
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
  quadVerts.clear();
  for (const QuadCommand& q : quads)
    for (int k = 0; k < 4; ++k) quadVerts.push_back({q.corners[k], q.uvs[k], q.color});
  glBindVertexArray(quadVao);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadVerts.size() * sizeof(QuadVertex)), quadVerts.data(),
               GL_STREAM_DRAW);
  glUniformMatrix4fv(Q("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
  size_t i = 0;
  while (i < quads.size()) {
    size_t j = i + 1;
    while (j < quads.size() && quads[j].texture == quads[i].texture && quads[j].clip == quads[i].clip) ++j;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, TextureOf(quads[i].texture.get()));
    const Vector4& clip = quads[i].clip;
    if (clip.z >= 0 && clip.w >= 0) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(static_cast<GLint>(clip.x), static_cast<GLint>(clip.y), static_cast<GLsizei>(clip.z),
                static_cast<GLsizei>(clip.w));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((j - i) * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(i * 6 * sizeof(GLuint)));
    stats.drawCalls += 1;
    stats.triangles += static_cast<int>((j - i) * 2);
    i = j;
  }
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  stats.quads += static_cast<int>(quads.size());
}

void Renderer::Impl::DrawCamera(Camera& cam, int width, int height, RenderStats& stats) {
  const GLint vx = static_cast<GLint>(cam.rect.x * width), vy = static_cast<GLint>(cam.rect.y * height);
  const GLsizei vw = std::max(1, static_cast<int>(cam.rect.z * width)), vh = std::max(1, static_cast<int>(cam.rect.w * height));
  glViewport(vx, vy, vw, vh);
  glEnable(GL_SCISSOR_TEST);
  glScissor(vx, vy, vw, vh);
  const Matrix4 view = cam.worldToCameraMatrix();
  const Matrix4 proj = cam.projectionMatrix();
  const Matrix4 vp = proj * view;
  const Vector3 eye = cam.transform().position();
  const Light* light = Light::Main();
  const Vector3 lightDir = light ? glm::normalize(light->direction()) : glm::normalize(Vector3(0.3f, -1.0f, 0.5f));
  const Vector3 lightColor = light ? Vector3(light->color) * light->intensity : Vector3(1.0f);

  glDepthMask(GL_TRUE);
  switch (cam.clearFlags) {
    case CameraClearFlags::Gradient:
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
    if (!(cam.cullingMask & (1 << (r->gameObject().layer() & 31)))) continue;
    auto mesh = r->filter()->sharedMesh();
    if (mesh->bounds().extents == Vector3(0) && mesh->vertexCount() > 0) mesh->RecalculateBounds();
    const Matrix4 model = r->transform().localToWorldMatrix();
    const Bounds& b = mesh->bounds();
    const Vector3 centre = Vector3(model * Vector4(b.center, 1));
    const float scale = std::max({glm::length(Vector3(model[0])), glm::length(Vector3(model[1])), glm::length(Vector3(model[2]))});
    if (!SphereVisible(planes, centre, glm::length(b.extents) * scale)) continue;
    Material* mat = r->material ? r->material.get() : Material::Default().get();
    const bool mirrored = glm::determinant(Matrix4(model)) < 0;
    DrawItem item{mesh.get(), mat, mirrored, model, r->tint, glm::length(centre - eye)};
    (mat->transparent ? transparent : opaque).push_back(item);
  }
  std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.material != b.material) return a.material < b.material;
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    return a.mirrored < b.mirrored;
  });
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
  std::stable_sort(systems.begin(), systems.end(),
                   [](const ParticleSystem* a, const ParticleSystem* b) { return a->sortingOrder < b->sortingOrder; });
  for (ParticleSystem* ps : systems) {
    particleCommands.clear();
    auto tex = ps->drawTexture();
    for (const Particle& p : ps->particles()) {
      const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
      const float size = p.size * math::Lerp(1.0f, ps->endSize, t) * 0.5f;
      const Quaternion spin = camRot * math::AngleAxis(p.rotation, math::kForward);
      const Vector3 right = spin * math::kRight * size, up = spin * math::kUp * size;
      QuadCommand q;
      q.space = QuadSpace::World;
      q.corners = {p.position - right - up, p.position - right + up, p.position + right + up, p.position + right - up};
      q.uvs = {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)};
      q.color = p.color;
      q.color.a *= math::Lerp(1.0f, ps->endAlpha, t);
      q.texture = tex;
      particleCommands.push_back(std::move(q));
    }
    if (ps->additive)
      glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    DrawQuads(particleCommands, vp, ps->additive, stats, height);
    stats.particles += ps->particleCount();
  }
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_TRUE);
}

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
  im.generation = g_nextGeneration++;
  g_liveGeneration = im.generation;
  glGenBuffers(1, &im.instanceBuffer);
  glGenVertexArrays(1, &im.skyVao);
  glGenVertexArrays(1, &im.quadVao);
  glGenBuffers(1, &im.quadVbo);
  glGenBuffers(1, &im.quadIbo);
  glBindVertexArray(im.quadVao);
  glBindBuffer(GL_ARRAY_BUFFER, im.quadVbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(offsetof(QuadVertex, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(offsetof(QuadVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(offsetof(QuadVertex, color)));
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
  if (im.generation != 0 && im.generation == g_liveGeneration) {
    glDeleteProgram(im.meshProgram);
    glDeleteProgram(im.skyProgram);
    glDeleteProgram(im.quadProgram);
    glDeleteBuffers(1, &im.instanceBuffer);
    glDeleteBuffers(1, &im.quadVbo);
    glDeleteBuffers(1, &im.quadIbo);
    glDeleteVertexArrays(1, &im.quadVao);
    glDeleteVertexArrays(1, &im.skyVao);
    g_liveGeneration = 0;
  }
}

void Renderer::Render(int width, int height) {
  stats_ = {};
  Impl& im = *impl_;
  width = std::max(width, 1);
  height = std::max(height, 1);
  QuadBatch::RunDrawers(QuadSpace::World);
  const auto cameras = Camera::allCameras();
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
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(im.quadProgram);
  glUniform1i(im.Q("uTex"), 0);
  im.SetFogUniforms(im.Q("uCamPos"), im.Q("uFog"), im.Q("uFogColor"), Vector3(0), false);
  const Matrix4 ortho = glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
  im.DrawQuads(QuadBatch::commands(QuadSpace::Screen), ortho, false, stats_, height);
  glUseProgram(0);
}

std::vector<std::uint8_t> Renderer::ReadPixels(int width, int height) {
  std::vector<std::uint8_t> raw(static_cast<size_t>(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  std::vector<std::uint8_t> out(raw.size());
  const size_t row = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y)
    std::copy_n(raw.data() + static_cast<size_t>(height - 1 - y) * row, row, out.data() + static_cast<size_t>(y) * row);
  for (size_t i = 3; i < out.size(); i += 4) out[i] = 255;
  return out;
}

bool Renderer::SaveScreenshot(const std::string& file, int width, int height, std::string& error) {
  if (width <= 0 || height <= 0) {
    error = "nothing to capture";
    return false;
  }
  const auto pixels = ReadPixels(width, height);
  if (!stbi_write_png(file.c_str(), width, height, 4, pixels.data(), width * 4)) {
    error = "cannot write " + file;
    return false;
  }
  return true;
}

}  // namespace engine
