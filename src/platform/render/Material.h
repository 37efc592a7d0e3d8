// Material: how a surface is shaded. Loaded from "<path>.mat" (JSON) under Resources;
// Resources::Load<Material>("Top") reads Resources/Top.mat, for example:
//   {"shader": "Lit", "color": [1, 0.85, 0.88, 1], "texture": "Textures/Line",
//    "textureScale": [1, 1], "textureOffset": [0, 0], "transparent": false}
// (see docs/scene-format.md). Shaders: UnlitColor, UnlitTexture, Lit, VertexColor, and Flowlight for
// interface graphics: the sprite with a bright diagonal band across it at "_XOffset" (0: off the
// left edge, 1.08: off the right), "_Width" its half width and "_Strength" its brightness.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/math/MathUtil.h"
#include "platform/render/Texture2D.h"
#include "platform/resources/Asset.h"
#include "platform/serialize/ReadContext.h"

namespace engine {

enum class ShaderKind { UnlitColor, UnlitTexture, Lit, VertexColor, Flowlight };

class Material : public Asset {
 public:
  Material() = default;
  explicit Material(ShaderKind shader, Vector4 color = {1, 1, 1, 1}) : shader(shader), color(color) {}

  ShaderKind shader = ShaderKind::Lit;
  Vector4 color{1, 1, 1, 1};
  // Lit: the colour of the shadowed band; UnlitTexture/VertexColor: unused. Alpha 0 = derived.
  Vector4 secondColor{0, 0, 0, 0};
  std::shared_ptr<Texture2D> mainTexture;  // null = white
  Vector2 textureScale{1, 1};
  Vector2 textureOffset{0, 0};
  bool transparent = false;  // alpha-blended, drawn after opaque geometry, back to front
  bool doubleSided = false;  // no back-face culling
  bool fog = true;           // takes the distance fog of the render settings
  int renderQueue = 0;       // order among transparent materials (lower first)
  // Named float properties a shader reads ("_XOffset"); "floats": {"_XOffset": 0} in the file.
  std::map<std::string, float> floats;

  void SetFloat(const std::string& name, float value) { floats[name] = value; }
  // 0 for a property the material does not have.
  float GetFloat(const std::string& name) const {
    auto it = floats.find(name);
    return it == floats.end() ? 0.0f : it->second;
  }
  bool HasProperty(const std::string& name) const { return floats.count(name) != 0; }

  // Parses the JSON form above; unknown keys and wrong types are errors (null with error).
  static std::shared_ptr<Material> FromJson(const Json& doc, std::string& error);
  static std::shared_ptr<Material> LoadFromFile(const std::filesystem::path& file, std::string& error);
  static bool ParseShader(const std::string& name, ShaderKind& out);
  static const char* ShaderName(ShaderKind kind);
  // Registers the ".mat" loader (Resources::Load<Material>) and ".png" (Load<Texture2D>).
  static void RegisterLoaders();
  // A plain lit white material for renderers that have none.
  static const std::shared_ptr<Material>& Default();
};

}  // namespace engine
