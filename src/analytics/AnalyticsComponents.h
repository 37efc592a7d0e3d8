// AnalyticsComponents: the component types of analytics/ by name, for scene and template files.
// The app calls it once the Engine exists.
#pragma once

namespace cw {

void RegisterAnalyticsComponents();

}  // namespace cw
