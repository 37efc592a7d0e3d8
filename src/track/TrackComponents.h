// TrackComponents: registers the track world's component types (triggers, the characters' base)
// by name, so scene and template files can use them.
#pragma once

namespace cw {

void RegisterTrackComponents();

}  // namespace cw
