/*
 * Turns JSON documents into materials and connects the material and texture loaders to the
 * resource system. LoadFromFile reads the file, hands the document to FromJson and names the
 * result, while a texture named in a material is fetched through Resources in turn.
 * RegisterLoaders has to run before materials or textures are loaded by path. A failure comes back
 * as null with a message in error that begins with the JSON path of the setting.
 */
#include "platform/render/Material.h"

#include "platform/resources/FileContents.h"
#include "platform/resources/Resources.h"

namespace engine {
namespace {

// Writes to out as it goes, so a bad third element leaves the first two already changed. FromJson
// can accept that because it drops the whole material on failure. out must point at n consecutive
// floats, which is why callers pass the address of x.
bool ReadVec(const Json& j, float* out, int n) {
  if (!j.is_array() || static_cast<int>(j.size()) != n) return false;
  for (int i = 0; i < n; ++i) {
    if (!j[i].is_number()) return false;
    out[i] = j[i].get<float>();
  }
  return true;
}

}  // namespace

// Compares against ShaderName, so the spellings live in one place. A new kind must also join this
// list, or files cannot name it. out keeps its old value when nothing matches.
bool Material::ParseShader(const std::string& name, ShaderKind& out) {
  for (ShaderKind k : {ShaderKind::UnlitColor, ShaderKind::UnlitTexture, ShaderKind::Lit, ShaderKind::VertexColor, ShaderKind::Flowlight})
    if (name == ShaderName(k)) {
      out = k;
      return true;
    }
  return false;
}

const char* Material::ShaderName(ShaderKind kind) {
  switch (kind) {
    case ShaderKind::UnlitColor: return "UnlitColor";
    case ShaderKind::UnlitTexture: return "UnlitTexture";
    case ShaderKind::Lit: return "Lit";
    case ShaderKind::VertexColor: return "VertexColor";
    case ShaderKind::Flowlight: return "Flowlight";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "Lit";
}

std::shared_ptr<Material> Material::FromJson(const Json& doc, std::string& error) {
  if (!doc.is_object()) {
    error = "/: expected an object of material settings";
    return nullptr;
  }
  auto m = std::make_shared<Material>();
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const std::string& key = it.key();
    const Json& v = it.value();
    // Returns a null pointer so that each branch can set the error and leave in one statement.
    auto fail = [&](const std::string& expected) {
      error = "/" + key + ": expected " + expected;
      return nullptr;
    };
    if (key == "shader") {
      if (!v.is_string() || !ParseShader(v.get<std::string>(), m->shader))
        return fail("\"UnlitColor\", \"UnlitTexture\", \"Lit\", \"VertexColor\" or \"Flowlight\"");
    } else if (key == "color") {
      if (!ReadVec(v, &m->color.x, 4)) return fail("[r, g, b, a]");
    } else if (key == "secondColor") {
      if (!ReadVec(v, &m->secondColor.x, 4)) return fail("[r, g, b, a]");
    } else if (key == "texture") {
      // An explicit null counts as no texture, the same as leaving the key out.
      if (v.is_null()) continue;
      if (!v.is_string()) return fail("a texture resource path or null");
      m->mainTexture = Resources::Load<Texture2D>(v.get<std::string>());
      if (!m->mainTexture) return fail("a texture at resource path \"" + v.get<std::string>() + "\"");
    } else if (key == "textureScale") {
      if (!ReadVec(v, &m->textureScale.x, 2)) return fail("[x, y]");
    } else if (key == "textureOffset") {
      if (!ReadVec(v, &m->textureOffset.x, 2)) return fail("[x, y]");
    } else if (key == "transparent" || key == "doubleSided" || key == "fog") {
      if (!v.is_boolean()) return fail("true or false");
      (key == "transparent" ? m->transparent : key == "doubleSided" ? m->doubleSided : m->fog) = v.get<bool>();
    } else if (key == "renderQueue") {
      if (!v.is_number_integer()) return fail("an integer");
      m->renderQueue = v.get<int>();
    } else if (key == "floats") {
      if (!v.is_object()) return fail("an object of named numbers");
      for (auto it = v.begin(); it != v.end(); ++it) {
        if (!it.value().is_number()) {
          error = "/floats/" + it.key() + ": expected a number";
          return nullptr;
        }
        m->floats[it.key()] = it.value().get<float>();
      }
    } else {
      error = "/" + key + ": no material setting of that name";
      return nullptr;
    }
  }
  return m;
}

std::shared_ptr<Material> Material::LoadFromFile(const std::filesystem::path& file, std::string& error) {
  const auto doc = ReadJsonFile(file, error);
  if (!doc) return nullptr;
  auto m = FromJson(*doc, error);
  if (m) {
    std::string name = file.filename().string();
    // Cuts at the first dot, not the last: "Top.mat" gives "Top", and "Top.old.mat" gives "Top"
    // too.
    if (auto dot = name.find('.'); dot != std::string::npos) name.resize(dot);
    m->set_name(name);
  }
  return m;
}

void Material::RegisterLoaders() {
  Resources::RegisterLoader(typeid(Material), {".mat"}, [](const std::filesystem::path& file, std::string& error) {
    return std::static_pointer_cast<Asset>(LoadFromFile(file, error));
  });
  Resources::RegisterLoader(typeid(Texture2D), {".png", ".jpg"}, [](const std::filesystem::path& file, std::string& error) {
    return std::static_pointer_cast<Asset>(Texture2D::LoadFromFile(file, error));
  });
}

const std::shared_ptr<Material>& Material::Default() {
  // Built on the first call and then shared, so a change made through this pointer shows on every
  // renderer that falls back to it.
  static const std::shared_ptr<Material> m = std::make_shared<Material>(ShaderKind::Lit, Vector4(0.9f, 0.9f, 0.9f, 1));
  return m;
}

}  // namespace engine
