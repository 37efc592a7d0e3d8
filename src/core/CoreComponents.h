// CoreComponents: the component types of core/ by name, for scene and template files. The app
// calls it once the Engine exists.
#pragma once

namespace cw {

void RegisterCoreComponents();

}  // namespace cw
