// The GLSL sources of the renderer's three programs (meshes, the gradient sky, quads) and the
// step that builds a program from them.
#pragma once

#include <GLES3/gl3.h>

#include <string>

namespace engine::render_detail {

extern const char* const kMeshVS;
extern const char* const kMeshFS;
extern const char* const kSkyVS;
extern const char* const kSkyFS;
extern const char* const kQuadVS;
extern const char* const kQuadFS;

// The linked program, or 0 with error.
GLuint Link(const char* vs, const char* fs, std::string& error);

}  // namespace engine::render_detail
