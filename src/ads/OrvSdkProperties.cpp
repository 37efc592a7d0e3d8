/*
 * Pairs each setting name with a Java system property name and returns a new list on each call.
 */
#include "ads/OrvSdkProperties.h"

namespace cw {

std::vector<engine::JavaSettingProperty> OrvSdkProperties() {
  return {
      {"sdkReadyDelayMs", "orv.readyDelayMs"},
      {"sdkRewardEarned", "orv.rewardEarned"},
      {"sdkNativeLoadFailures", "orv.nativeLoadFailures"},
      {"sdkNativeRenderFailures", "orv.nativeRenderFailures"},
      {"sdkUserId", "orv.userId"},
  };
}

}  // namespace cw
