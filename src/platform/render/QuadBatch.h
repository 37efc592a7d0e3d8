// QuadBatch: the 2D (and world-space quad) drawing the interface, 3D labels and effects use.
// Drawers are registered per pass; each frame the renderer runs the World drawers after opaque
// geometry (depth-tested, blended, fogged) and the Screen drawers last, on top of everything.
// A drawer adds quads with DrawScreenQuad / DrawWorldQuad; the renderer then draws them in the
// order they were added, merging neighbours that share a texture (or an atlas page: small clamped
// textures such as text rasters share pages) and a material into one call.
//
// Screen quads are in pixels, origin bottom-left. Corners go bottom-left, top-left, top-right,
// bottom-right (clockwise), and so do the uvs. Without a window nothing draws: RunDrawers() still
// collects the quads, which is how interface tests check what would be drawn.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "platform/math/MathUtil.h"
#include "platform/render/Material.h"
#include "platform/render/Texture2D.h"

namespace engine {

enum class QuadSpace { World, Screen };

struct QuadCommand {
  QuadSpace space = QuadSpace::Screen;
  std::array<Vector3, 4> corners{};  // screen: z = 0
  std::array<Vector2, 4> uvs{};
  Vector4 color{1, 1, 1, 1};
  std::shared_ptr<Texture2D> texture;  // null = white
  // Screen: scissor rectangle in pixels (x, y, w, h); w < 0 means none.
  Vector4 clip{0, 0, -1, -1};
  // A Flowlight material draws its band over the quad, placed by `local`: the corners' places in
  // the whole graphic (0..1). Other materials, and none, draw the plain texture and colour.
  std::shared_ptr<Material> material;
  std::array<Vector2, 4> local{};
};

class QuadBatch {
 public:
  using Drawer = std::function<void()>;

  // Lower order runs first. Returns a token for RemoveDrawer.
  static int AddDrawer(QuadSpace space, int order, Drawer drawer);
  static void RemoveDrawer(int token);

  static void DrawScreenQuad(const std::array<Vector2, 4>& corners, const std::array<Vector2, 4>& uvs,
                             const Vector4& color, std::shared_ptr<Texture2D> texture = nullptr,
                             const Vector4& clip = {0, 0, -1, -1});
  // An axis-aligned screen rectangle (x, y = bottom-left) with a uv rectangle (u, v, du, dv).
  static void DrawScreenRect(const Vector4& rect, const Vector4& uvRect, const Vector4& color,
                             std::shared_ptr<Texture2D> texture = nullptr);
  static void DrawWorldQuad(const std::array<Vector3, 4>& corners, const std::array<Vector2, 4>& uvs,
                            const Vector4& color, std::shared_ptr<Texture2D> texture = nullptr);
  // Any command, to the pass of its space.
  static void Draw(QuadCommand command);

  // Clears the quads of a pass and runs its drawers; the quads are then in commands().
  static void RunDrawers(QuadSpace space);
  static const std::vector<QuadCommand>& commands(QuadSpace space);
  static void Clear();
  static void Reset();  // drops drawers too
};

}  // namespace engine
