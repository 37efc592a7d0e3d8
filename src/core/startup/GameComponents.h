// GameComponents: registers the game's component types by name, so scene and template files
// can use them. Call once before the first scene loads.
#pragma once

namespace cw {

void RegisterGameComponents();

}  // namespace cw
