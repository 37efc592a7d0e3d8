/*
 * Holds the GLSL text for meshes, sky and quads, and turns a vertex and fragment pair into a
 * linked program. Attribute locations are fixed in the sources, so the vertex layouts set up in
 * C++ must use the same numbers. Both fog-aware fragment shaders read uFog as start, end and an on
 * switch.
 */
#include "platform/render/RenderShaders.h"

namespace engine::render_detail {

// The model matrix arrives as four column attributes beside the tint, which lets them vary per
// instance. Normals use the inverse transpose so that they stay perpendicular under uneven scale:
// with scale (2, 1, 1), normal (1, 1, 0) becomes (0.5, 1, 0). The raw uv travels along untiled
// because the vertical colour gradient needs it.
const char* const kMeshVS = R"(#version 300 es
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

// uShader 1 is textured and unlit, 2 textured and lit, 3 tinted by vertex colour. Lit shading
// splits the light into uBands steps with a narrow soft edge: with 3 bands, 0.4 scales to 1.2 and
// drops to 1/3, 0.6 scales to 1.8 and rises to 2/3, and 0.5 lands mid-edge. Ambient goes from
// ground to sky as the normal turns from down to up. The 0.001 floor keeps the fog division valid
// when start and end are equal.
const char* const kMeshFS = R"(#version 300 es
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

// Needs no vertex buffer: vertex ids 0 to 2 give (-1, -1), (3, -1) and (-1, 3), one triangle
// covering the whole screen. Its depth is 1, the far end of the range.
const char* const kSkyVS = R"(#version 300 es
out vec2 vNdc;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Unprojects the pixel at the near and far planes and takes the direction between them, so
// uInvViewProj must be the inverse of the scene camera's matrix. The top colour is reached at up =
// 0.14, about 8 degrees. The lift k * (1 - k) * 4 peaks at 1 for k = 0.5, adding 0.06, and
// vanishes at both ends. The sun is a tight core plus a wide faint glow.
const char* const kSkyFS = R"(#version 300 es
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

// One shader serves world and screen quads; uViewProj alone decides what the positions mean.
// vSecond is flat, so a quad's vertices must agree on it.
const char* const kQuadVS = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in float aSecond;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
out vec2 vLocal;
flat out float vSecond;
void main() {
  vUv = aUv;
  vSecond = aSecond;
  vColor = aColor;
  vLocal = aLocal;
  vWorld = aPos;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// The band is brightest at its centre and fades out at the half width. With a slant of 0.4, its
// centre at the top edge (y = 1) sits 0.2 to the right of where it is at mid height. Fog also
// thins the quad: halfway, alpha is multiplied by 0.75, and at full fog the quad is gone rather
// than a fog-coloured rectangle.
const char* const kQuadFS = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
in vec2 vLocal;
flat in float vSecond;
uniform sampler2D uTex;
uniform sampler2D uTex2;
uniform vec3 uCamPos;
uniform vec4 uFog;
uniform vec3 uFogColor;
// The Flowlight band: centre, half width, strength (0 = no band), slant, across the graphic.
uniform vec4 uFlow;
out vec4 oColor;
void main() {
  // Both sampled outside any branch, so mipmapped sheets keep their derivatives; the quad picks one.
  vec4 t1 = texture(uTex, vUv);
  vec4 t2 = texture(uTex2, vUv);
  vec4 t = vSecond > 0.5 ? t2 : t1;
  vec4 c = t * vColor;
  if (uFlow.z > 0.0) {
    // Leaning like "/": higher up, the band sits further right. Light falls on the sprite's solid
    // body only, not on its soft shadow or its transparent parts.
    float s = vLocal.x - (vLocal.y - 0.5) * uFlow.w;
    float band = (1.0 - smoothstep(0.0, uFlow.y, abs(s - uFlow.x))) * smoothstep(0.4, 0.9, t.a);
    c.rgb = min(c.rgb + vec3(band * uFlow.z), vec3(1.0));
  }
  if (uFog.z > 0.5) {
    float d = length(vWorld - uCamPos);
    float f = clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    c.rgb = mix(c.rgb, uFogColor, f);
    c.a *= 1.0 - f * f;
  }
  oColor = c;
}
)";

namespace {

// Returns 0 on failure, with the driver's log in error and the shader object already deleted; on
// success error is left untouched.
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

}  // namespace

GLuint Link(const char* vs, const char* fs, std::string& error) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
  if (!v) return 0;
  GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
  // The vertex shader compiled, so it has to be released here before giving up.
  if (!f) {
    glDeleteShader(v);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // GL just marks an attached shader for deletion and frees it along with the program, so this
  // holds for both outcomes of the link.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  // Two shaders that compile can still fail here, for instance when an input of the fragment stage
  // does not match the vertex stage's output.
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    error = std::string("shaders do not link: ") + log;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

}  // namespace engine::render_detail
