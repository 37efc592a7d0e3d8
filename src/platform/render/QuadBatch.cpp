/*
 * Gathers quads into one list per pass and keeps the registered drawers that produce them.
 * RunDrawers empties a pass's list and calls its drawers, which append through the Draw functions;
 * the result is read with commands(). Everything sits in one shared State, so quads added before a
 * run of the same pass are dropped by it.
 */
#include "platform/render/QuadBatch.h"

#include <algorithm>
#include <memory>

namespace engine {
namespace {

// Shared, so that a pass's snapshot of the drawers copies pointers, never the callables (a
// callable with a large capture would allocate on every copy).
using SharedDrawer = std::shared_ptr<const QuadBatch::Drawer>;

struct DrawerEntry {
  int token;
  QuadSpace space;
  int order;
  SharedDrawer drawer;
};

// runScratch carries no drawers between runs, just its capacity.
struct State {
  std::vector<DrawerEntry> drawers;
  std::vector<QuadCommand> world, screen;
  std::vector<SharedDrawer> runScratch;
  int nextToken = 1;
};

// Built on first use, so drawers can be registered during static initialisation of other files.
State& S() {
  static State s;
  return s;
}

}  // namespace

int QuadBatch::AddDrawer(QuadSpace space, int order, Drawer drawer) {
  State& s = S();
  const int token = s.nextToken++;
  s.drawers.push_back({token, space, order, std::make_shared<const Drawer>(std::move(drawer))});
  // The stable sort keeps drawers of equal order in the sequence they were added.
  std::stable_sort(s.drawers.begin(), s.drawers.end(),
                   [](const DrawerEntry& a, const DrawerEntry& b) { return a.order < b.order; });
  return token;
}

// An unknown token removes nothing. A drawer removed during a run may still be called in that run,
// as the snapshot shares ownership of it.
void QuadBatch::RemoveDrawer(int token) {
  std::erase_if(S().drawers, [token](const DrawerEntry& e) { return e.token == token; });
}

void QuadBatch::DrawScreenQuad(const std::array<Vector2, 4>& corners, const std::array<Vector2, 4>& uvs,
                               const Vector4& color, std::shared_ptr<Texture2D> texture, const Vector4& clip) {
  QuadCommand c;
  c.space = QuadSpace::Screen;
  for (int i = 0; i < 4; ++i) c.corners[i] = Vector3(corners[i], 0);
  c.uvs = uvs;
  c.color = color;
  c.texture = std::move(texture);
  c.clip = clip;
  S().screen.push_back(std::move(c));
}

// z and w are width and height: (10, 20, 100, 30) gives corners (10, 20), (10, 50), (110, 50),
// (110, 20).
void QuadBatch::DrawScreenRect(const Vector4& r, const Vector4& uv, const Vector4& color, std::shared_ptr<Texture2D> texture) {
  DrawScreenQuad({Vector2(r.x, r.y), Vector2(r.x, r.y + r.w), Vector2(r.x + r.z, r.y + r.w), Vector2(r.x + r.z, r.y)},
                 {Vector2(uv.x, uv.y), Vector2(uv.x, uv.y + uv.w), Vector2(uv.x + uv.z, uv.y + uv.w), Vector2(uv.x + uv.z, uv.y)},
                 color, std::move(texture));
}

void QuadBatch::DrawWorldQuad(const std::array<Vector3, 4>& corners, const std::array<Vector2, 4>& uvs,
                              const Vector4& color, std::shared_ptr<Texture2D> texture) {
  QuadCommand c;
  c.space = QuadSpace::World;
  c.corners = corners;
  c.uvs = uvs;
  c.color = color;
  c.texture = std::move(texture);
  S().world.push_back(std::move(c));
}

void QuadBatch::Draw(QuadCommand command) {
  (command.space == QuadSpace::World ? S().world : S().screen).push_back(std::move(command));
}

void QuadBatch::RunDrawers(QuadSpace space) {
  State& s = S();
  (space == QuadSpace::World ? s.world : s.screen).clear();
  // A drawer may add or remove drawers: walk a copy, in a buffer kept between frames (a drawer
  // that runs the drawers again gets an empty one of its own).
  std::vector<SharedDrawer> run = std::move(s.runScratch);
  run.clear();
  for (const DrawerEntry& e : s.drawers)
    if (e.space == space) run.push_back(e.drawer);
  // An empty std::function is skipped, since calling it would throw.
  for (const SharedDrawer& d : run)
    if (*d) (*d)();
  run.clear();
  // A nested run may have handed back its own buffer meanwhile, so the larger of the two is kept.
  if (run.capacity() > S().runScratch.capacity()) S().runScratch = std::move(run);
}

// Refers to the live list: the next run of that pass, or a Clear, changes what the caller sees.
const std::vector<QuadCommand>& QuadBatch::commands(QuadSpace space) {
  return space == QuadSpace::World ? S().world : S().screen;
}

void QuadBatch::Clear() {
  S().world.clear();
  S().screen.clear();
}

// Token numbering starts at 1 again, so tokens from before must not be used afterwards.
void QuadBatch::Reset() { S() = State{}; }

}  // namespace engine
