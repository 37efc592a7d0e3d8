// AdsComponents: the component types of ads/ by name, for scene and template files. The app
// calls it once the Engine exists.
#pragma once

namespace cw {

void RegisterAdsComponents();

}  // namespace cw
