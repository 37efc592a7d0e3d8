// AdsAnalyticsPart: the analytics trail of ads, the base of every ads platform part. Each stage
// of an ad (0 requested, 1 shown, 2 completed, 3 failed) is reported under its placement's
// event name and again under the "All" placement's; the ad counters live in the preferences.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ads/AdsPlayEvt.h"
#include "ads/AdsStatistics.h"
#include "ads/AnalyticsConfig.h"
#include "util/JsonHelper.h"

namespace cw {

class AdsAnalyticsPart {
 public:
  static constexpr const char* key_totalPlayInterCount = "totalPlayInterCount";
  static constexpr const char* key_totalPlayRewardCount = "totalPlayRewardCount";

  AdsAnalyticsPart();
  virtual ~AdsAnalyticsPart() = default;

  // Adds a play event whose later stages are still to come (once per object).
  void AddPlayEvt(const AdsPlayEvtPtr& playEvt);
  void AddAnalyticsEvt(AdsPosType posType, const std::string& evts);
  // Adopts the lists of placements not known yet; known ones keep theirs.
  void AddAnalyticsEvt(const StageNameTable& evtsDic);

  void SendAnalyticsEvent(const std::string& evtName);
  void SendAnalyticsEvent(const std::string& eventid, const std::string& label);
  void SendAnalyticsEvent(const std::string& eventid, const StringMap& dict);
  // The stage report of one play event.
  void SendAnalyticsEvent(const AdsPlayEvtPtr& evtData, int state, const std::string& msg);
  // The stage report of the oldest pending play event, which is removed when isRemove; returns
  // it, or null when none is pending.
  AdsPlayEvtPtr SendAnalyticsEvent(int state, bool isRemove, const std::string& data);

  void AddPlayInterCount();
  void AddPlayRewardCount();
  // countType 1 request, 2 show, 3 click; anything else does nothing.
  void AddStatisticses(AdsType adsType, int countType);
  void SendBannerClickEvt() {}

  std::vector<AdsPlayEvtPtr> curPlayAdsList;
  StageNameTable umengEvts;
  std::int32_t totalPlayInterCount = 0;
  std::int32_t totalPlayRewardCount = 0;
  std::map<AdsType, AdsStatistics> adsStatisticses;
};

}  // namespace cw
