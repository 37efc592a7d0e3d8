/*
 * Registers the component type of analytics by forwarding to OrvConfigGetter::Register.
 */
#include "analytics/AnalyticsComponents.h"

#include "analytics/OrvConfigGetter.h"

namespace cw {

void RegisterAnalyticsComponents() { OrvConfigGetter::Register(); }

}  // namespace cw
