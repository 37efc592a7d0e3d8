// AnalyticsConfig: the analytics event names of the four ad stages (requested, shown,
// completed, failed) per placement. Placements without names report nothing.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdsPosType.h"

namespace cw {

using StageNames = std::shared_ptr<std::vector<std::string>>;
using StageNameTable = std::map<AdsPosType, StageNames>;

class AnalyticsConfig {
 public:
  static StageNameTable& AnalyticsEvts();
};

}  // namespace cw
