/*
 * Keeps a list of all live renderers and answers whether each has something to draw and where it
 * lies. Construction adds to the list and destruction removes from it, so code walking All() must
 * not create or destroy renderers meanwhile. The mesh is looked up through the filter on each
 * call, never cached.
 */
#include "platform/render/MeshRenderer.h"

#include <algorithm>

#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/MeshFilter.h"
#include "platform/serialize/ComponentRegistry.h"

namespace engine {
namespace {
std::vector<MeshRenderer*>& List() {
  static std::vector<MeshRenderer*> list;
  return list;
}
}  // namespace

MeshRenderer::MeshRenderer() { List().push_back(this); }

MeshRenderer::~MeshRenderer() { std::erase(List(), this); }

const std::vector<MeshRenderer*>& MeshRenderer::All() { return List(); }

MeshFilter* MeshRenderer::filter() const { return GetComponent<MeshFilter>(); }

bool MeshRenderer::IsVisible() const {
  if (!isActiveAndEnabled() || IsDestroying()) return false;
  const MeshFilter* f = filter();
  return f && f->sharedMesh() && f->sharedMesh()->triangleCount() > 0;
}

Bounds MeshRenderer::worldBounds() const {
  Bounds out;
  const MeshFilter* f = filter();
  auto mesh = f ? f->sharedMesh() : nullptr;
  if (!mesh) {
    // With no mesh the result is a default box moved to the object's position.
    out.center = transform().position();
    return out;
  }
  const Bounds& b = mesh->bounds();
  const Matrix4 m = transform().localToWorldMatrix();
  bool first = true;
  for (int i = 0; i < 8; ++i) {
    // The three low bits of i choose the signs: i = 5 gives +x, -y, +z. All eight corners are
    // needed because rotation can make any of them the outermost.
    const Vector3 corner = b.center + b.extents * Vector3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
    const Vector3 w = Vector3(m * Vector4(corner, 1));
    if (first) {
      out.SetMinMax(w, w);
      first = false;
    } else {
      out.Encapsulate(w);
    }
  }
  return out;
}

void MeshRenderer::Register() {
  ComponentRegistry::Register<MeshRenderer>("MeshRenderer")
      .Field("material", &MeshRenderer::material)
      .Field("tint", &MeshRenderer::tint);
}

}  // namespace engine
