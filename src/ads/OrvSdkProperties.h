// OrvSdkProperties: the settings that steer the desktop stand-in of the ads SDK (java/, see
// docs/settings.md), each with the Java system property the stand-in reads it from. The engine
// passes them to the JVM as it starts (EngineDesc::javaSettingProperties).
#pragma once

#include <vector>

#include "platform/app/Engine.h"

namespace cw {

std::vector<engine::JavaSettingProperty> OrvSdkProperties();

}  // namespace cw
