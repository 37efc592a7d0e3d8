// AdsPlayEvt: one show request: its placement and optional data, whose text form goes out with
// the ad's stage reports. Callers create one per request and share it (std::shared_ptr): the
// facade keeps it until its stages are reported.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ads/AdsPosType.h"
#include "util/Format.h"

namespace cw {

class AdsPlayEvt {
 public:
  explicit AdsPlayEvt(AdsPosType adsType) : AdsType(adsType) {}
  template <class T>
  AdsPlayEvt(AdsPosType adsType, const T& datas) : AdsType(adsType), Datas(ToText(datas)) {}

  AdsPosType AdsType;
  // The text form of the data; none when the request carries none.
  std::optional<std::string> Datas;
};

using AdsPlayEvtPtr = std::shared_ptr<AdsPlayEvt>;

}  // namespace cw
