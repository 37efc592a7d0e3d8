// AdsReadyEvt: the answer to a readiness question: the placement asked and whether an ad is ready.
#pragma once

#include "ads/AdsPosType.h"

namespace cw {

class AdsReadyEvt {
 public:
  AdsReadyEvt(AdsPosType adsType, bool isReady) : AdsType(adsType), IsReady(isReady) {}
  AdsPosType AdsType;
  bool IsReady;
};

}  // namespace cw
