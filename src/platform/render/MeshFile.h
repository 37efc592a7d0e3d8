// MeshFile: the ".mesh" file of authored geometry (JSON), loaded as a Mesh by resource path:
//   {"vertices": [[x, y, z], ...], "triangles": [i, ...], "normals": [[x, y, z], ...],
//    "colors": [[r, g, b, a], ...], "uv": [[u, v], ...]}
// normals, colors and uv are optional; triangles are clockwise seen from the front. A file that
// does not fit is refused with the JSON path of the first fault ("/triangles/7: index 912 outside
// 0..811"), never loaded in part.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/render/Mesh.h"
#include "platform/serialize/ReadContext.h"

namespace engine {

class MeshFile {
 public:
  static std::shared_ptr<Mesh> FromJson(const Json& doc, std::string& error);
  static std::shared_ptr<Mesh> LoadFromFile(const std::filesystem::path& file, std::string& error);
  // Registers the ".mesh" loader, so Resources::Load<Mesh> and MeshFilter's "mesh" field find it.
  static void RegisterLoader();
};

}  // namespace engine
