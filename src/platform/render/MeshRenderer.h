// MeshRenderer: draws its object's MeshFilter mesh with a material. Renderers of the same mesh
// and material are drawn together in one instanced call; small meshes drawn only once are merged
// with the others of their material into one call. Every live renderer is listed so the
// render pass can find them without walking the scene.
#pragma once

#include <memory>
#include <vector>

#include "platform/object/Component.h"
#include "platform/render/Bounds.h"
#include "platform/render/Material.h"

namespace engine {

class MeshFilter;

class MeshRenderer : public Component {
 public:
  MeshRenderer();
  ~MeshRenderer() override;

  // Null draws with Material::Default().
  std::shared_ptr<Material> material;
  const std::shared_ptr<Material>& sharedMaterial() const { return material; }
  void set_sharedMaterial(std::shared_ptr<Material> m) { material = std::move(m); }
  // Tint multiplied into the material colour for this renderer only (so 200 characters can
  // differ in colour and still share one instanced draw).
  Vector4 tint{1, 1, 1, 1};

  MeshFilter* filter() const;
  // World-space bounds of the mesh under the object's transform.
  Bounds worldBounds() const;
  // On an active object and enabled, with something to draw.
  bool IsVisible() const;

  static const std::vector<MeshRenderer*>& All();

  // Registers "MeshRenderer" and its fields for scene and template files.
  static void Register();
};

}  // namespace engine
