// RenderStats: what the last rendered frame cost, for benchmarks and the debug log.
#pragma once

namespace engine {

struct RenderStats {
  int drawCalls = 0;
  int triangles = 0;
  int renderers = 0;  // mesh renderers drawn (after culling)
  int instancedBatches = 0;
  int mergedBatches = 0;  // draws of several small meshes of one material merged into one
  int particles = 0;
  int quads = 0;
};

}  // namespace engine
