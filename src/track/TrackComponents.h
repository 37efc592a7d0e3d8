// TrackComponents: the component types of track/ by name, for scene and template files. The app
// calls it once the Engine exists.
#pragma once

namespace cw {

void RegisterTrackComponents();

}  // namespace cw
