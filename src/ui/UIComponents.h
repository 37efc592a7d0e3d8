// UIComponents: the component types of ui/ by name, for scene and template files. The app calls
// it once the Engine exists.
#pragma once

namespace cw {

void RegisterUIComponents();

}  // namespace cw
