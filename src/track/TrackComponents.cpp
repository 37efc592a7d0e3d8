#include "track/TrackComponents.h"

namespace cw {

// Each component class of track/ adds its Register() call here.
void RegisterTrackComponents() {}

}  // namespace cw
