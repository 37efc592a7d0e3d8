// GameComponents: the composition root of the game's component types. Every game folder offers
// one Register…Components() function; this calls them all, so scene and template files can
// name any game component. Call it once per Engine, after the Engine exists (the Engine starts
// with only its own types). A name registered twice throws std::logic_error naming it.
#pragma once

namespace cw {

void RegisterGameComponents();

}  // namespace cw
