/*
 * Hands the registration to GameAdsManager, the one type registered here.
 */
#include "ads/AdsComponents.h"

#include "ads/GameAdsManager.h"

namespace cw {

void RegisterAdsComponents() { GameAdsManager::Register(); }

}  // namespace cw
