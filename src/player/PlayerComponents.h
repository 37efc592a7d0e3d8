// PlayerComponents: the component types of player/ by name, for scene and template files. The
// app calls it once the Engine exists.
#pragma once

namespace cw {

void RegisterPlayerComponents();

}  // namespace cw
