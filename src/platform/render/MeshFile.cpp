/*
 * Builds a mesh from its JSON form, checking everything before any of it can be seen by a caller.
 * FromJson first checks the key names, then reads the vertices, whose count is the limit for the
 * triangle indices and the required length of the optional arrays. LoadFromFile adds file reading
 * and the name, and RegisterLoader makes it available by resource path.
 */
#include "platform/render/MeshFile.h"

#include <cmath>

#include "platform/resources/FileContents.h"
#include "platform/resources/Resources.h"

namespace engine {
namespace {

// A key outside this list is refused, so a misspelt "normal" is reported instead of being silently
// ignored.
const char* const kKeys[] = {"vertices", "triangles", "normals", "colors", "uv"};

// Reads an array of fixed-size number tuples; on a fault names its place under `key`.
template <class V, int N>
bool ReadTuples(const Json& j, const std::string& key, std::vector<V>& out, std::string& error) {
  // Indexed by N, so the first two entries are placeholders for sizes that are not used.
  static const char* const kShape[] = {"", "", "[u, v]", "[x, y, z]", "[r, g, b, a]"};
  if (!j.is_array()) {
    error = "/" + key + ": expected an array of " + kShape[N];
    return false;
  }
  out.reserve(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    const Json& t = j[i];
    bool ok = t.is_array() && t.size() == static_cast<size_t>(N);
    V v{};
    // Stops at the first bad component. The length is tested beforehand, so t[k] stays within the
    // tuple.
    for (int k = 0; ok && k < N; ++k) {
      ok = t[k].is_number() && std::isfinite(t[k].get<double>());
      if (ok) v[k] = t[k].get<float>();
    }
    if (!ok) {
      error = "/" + key + "/" + std::to_string(i) + ": expected " + kShape[N];
      return false;
    }
    out.push_back(v);
  }
  return true;
}

}  // namespace

std::shared_ptr<Mesh> MeshFile::FromJson(const Json& doc, std::string& error) {
  if (!doc.is_object()) {
    error = "/: expected an object with \"vertices\" and \"triangles\"";
    return nullptr;
  }
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    bool known = false;
    for (const char* k : kKeys) known = known || it.key() == k;
    if (!known) {
      error = "/" + it.key() + ": no mesh setting of that name";
      return nullptr;
    }
  }
  // Both must be known to exist before doc is indexed below, since reading an absent key of a
  // const document is not allowed.
  for (const char* k : {"vertices", "triangles"})
    if (!doc.contains(k)) {
      error = std::string("/") + k + ": missing";
      return nullptr;
    }

  std::vector<Vector3> vertices;
  if (!ReadTuples<Vector3, 3>(doc["vertices"], "vertices", vertices, error)) return nullptr;
  const int count = static_cast<int>(vertices.size());

  const Json& tj = doc["triangles"];
  if (!tj.is_array()) {
    error = "/triangles: expected an array of vertex indices";
    return nullptr;
  }
  if (tj.size() % 3 != 0) {
    error = "/triangles: " + std::to_string(tj.size()) + " indices, not a multiple of 3";
    return nullptr;
  }
  std::vector<int> triangles;
  triangles.reserve(tj.size());
  for (size_t i = 0; i < tj.size(); ++i) {
    const Json& v = tj[i];
    if (!v.is_number_integer()) {
      error = "/triangles/" + std::to_string(i) + ": expected a vertex index";
      return nullptr;
    }
    // Read in a wide type and compared before narrowing, so an index such as 3000000000 is refused
    // rather than wrapped into a valid-looking int.
    const long long index = v.get<long long>();
    if (index < 0 || index >= count) {
      error = "/triangles/" + std::to_string(i) + ": index " + std::to_string(index) + " outside 0.." +
              std::to_string(count - 1);
      return nullptr;
    }
    triangles.push_back(static_cast<int>(index));
  }

  auto mesh = std::make_shared<Mesh>();
  // Each optional array must give one entry per vertex, else the attribute would be read past.
  auto sized = [&](const char* key, size_t n) {
    // A key that is present but empty is refused too: "normals": [] beside 4 vertices reports 0
    // entries for 4 vertices. To go without an attribute, a file leaves its key out, and the array
    // stays empty in the mesh.
    if (n == vertices.size()) return true;
    error = std::string("/") + key + ": " + std::to_string(n) + " entries for " + std::to_string(count) + " vertices";
    return false;
  };
  if (doc.contains("normals")) {
    std::vector<Vector3> normals;
    if (!ReadTuples<Vector3, 3>(doc["normals"], "normals", normals, error) || !sized("normals", normals.size()))
      return nullptr;
    mesh->set_normals(std::move(normals));
  }
  if (doc.contains("colors")) {
    std::vector<Vector4> colors;
    if (!ReadTuples<Vector4, 4>(doc["colors"], "colors", colors, error) || !sized("colors", colors.size()))
      return nullptr;
    mesh->set_colors(std::move(colors));
  }
  if (doc.contains("uv")) {
    std::vector<Vector2> uv;
    if (!ReadTuples<Vector2, 2>(doc["uv"], "uv", uv, error) || !sized("uv", uv.size())) return nullptr;
    mesh->set_uv(std::move(uv));
  }
  mesh->set_vertices(std::move(vertices));
  mesh->set_triangles(std::move(triangles));
  // Setting the vertices does not update the bounds, and a mesh left with default bounds would
  // report the wrong extent to MeshRenderer::worldBounds.
  mesh->RecalculateBounds();
  return mesh;
}

// Returns null with the error from whichever step failed, reading or checking. Only a finished
// mesh is named, by the file name up to its first dot.
std::shared_ptr<Mesh> MeshFile::LoadFromFile(const std::filesystem::path& file, std::string& error) {
  const auto doc = ReadJsonFile(file, error);
  if (!doc) return nullptr;
  auto mesh = FromJson(*doc, error);
  if (mesh) {
    std::string name = file.filename().string();
    if (auto dot = name.find('.'); dot != std::string::npos) name.resize(dot);
    mesh->set_name(name);
  }
  return mesh;
}

void MeshFile::RegisterLoader() {
  // The loader hands back the Asset base, hence the cast; a null result passes through it
  // unchanged, with error already set.
  Resources::RegisterLoader(typeid(Mesh), {".mesh"}, [](const std::filesystem::path& file, std::string& error) {
    return std::static_pointer_cast<Asset>(LoadFromFile(file, error));
  });
}

}  // namespace engine
