/*
 * Turns a placement and a stage number into analytics events by using the stage as an index into
 * that placement's list of names. Play events with stages still to come wait in a list, oldest
 * first, and a report without an explicit event takes the front one. The name lists must be filled
 * before reports are sent, because a stage with no name is dropped silently. Separate counters
 * track plays in the preferences and requests, shows and clicks by ad kind.
 */
#include "ads/AdsAnalyticsPart.h"

#include <algorithm>

#include "analytics/AnalyticsManager.h"
#include "platform/prefs/PlayerPrefs.h"

namespace cw {

using SableSdk::Analytics::AnalyticsManager;

AdsAnalyticsPart::AdsAnalyticsPart() {
  // AddStatisticses ignores a kind that has no entry, so each kind to be counted needs one from
  // the start.
  for (AdsType t : {AdsType::Banner, AdsType::Inter, AdsType::Video}) adsStatisticses.emplace(t, AdsStatistics(t));
}

void AdsAnalyticsPart::AddPlayEvt(const AdsPlayEvtPtr& playEvt) {
  if (!playEvt) return;
  // The comparison is by pointer, so two requests with equal contents are both kept.
  if (std::find(curPlayAdsList.begin(), curPlayAdsList.end(), playEvt) == curPlayAdsList.end()) {
    curPlayAdsList.push_back(playEvt);
  }
}

void AdsAnalyticsPart::AddAnalyticsEvt(AdsPosType posType, const std::string& evts) {
  StageNames& list = umengEvts[posType];
  if (!list) list = std::make_shared<std::vector<std::string>>();
  // The position in the list is the stage number, so the order of calls matters. A repeated name
  // takes no second slot: adding "a", "a", "b" makes "b" stage 1, not 2.
  if (std::find(list->begin(), list->end(), evts) == list->end()) list->push_back(evts);
}

void AdsAnalyticsPart::AddAnalyticsEvt(const StageNameTable& evtsDic) {
  for (const auto& [pos, list] : evtsDic) {
    // This copies the shared pointer, not the names, so a name added to this placement later also
    // shows up in the caller's table.
    if (!umengEvts.contains(pos)) umengEvts.emplace(pos, list);
  }
}

void AdsAnalyticsPart::SendAnalyticsEvent(const std::string& evtName) { AnalyticsManager::Event(evtName); }

void AdsAnalyticsPart::SendAnalyticsEvent(const std::string& eventid, const std::string& label) {
  AnalyticsManager::Event(eventid, label);
}

void AdsAnalyticsPart::SendAnalyticsEvent(const std::string& eventid, const StringMap& dict) {
  AnalyticsManager::Event(eventid, dict);
}

void AdsAnalyticsPart::SendAnalyticsEvent(const AdsPlayEvtPtr& evtData, int state, const std::string& msg) {
  if (!evtData || state < 0) return;
  auto it = umengEvts.find(evtData->AdsType);
  // Leaving here also skips the report under All: with three names listed, stage 3 sends nothing
  // at all.
  if (it == umengEvts.end() || !it->second || static_cast<std::size_t>(state) >= it->second->size()) return;
  const std::string name = (*it->second)[static_cast<std::size_t>(state)];
  StringMap map;
  if (evtData->Datas) map[name] = *evtData->Datas;
  // For a stage named "show" with data "5" and an empty message, the map holds show = "5" and
  // show_1 = "". Without data only the second entry is sent.
  map[name + "_1"] = msg;
  AnalyticsManager::Event(name, map);

  auto all = umengEvts.find(AdsPosType::All);
  if (all != umengEvts.end() && all->second && static_cast<std::size_t>(state) < all->second->size()) {
    AnalyticsManager::Event((*all->second)[static_cast<std::size_t>(state)],
                            std::string(evtData->AdsType == AdsPosType::InterstitialLevel ? "inter" : "video"));
  }
}

AdsPlayEvtPtr AdsAnalyticsPart::SendAnalyticsEvent(int state, bool isRemove, const std::string& data) {
  if (curPlayAdsList.empty()) return nullptr;
  AdsPlayEvtPtr first = curPlayAdsList.front();
  SendAnalyticsEvent(first, state, data);
  if (isRemove) {
    auto it = std::find(curPlayAdsList.begin(), curPlayAdsList.end(), first);
    if (it != curPlayAdsList.end()) curPlayAdsList.erase(it);
  }
  // The local pointer keeps the event alive after its removal from the list, so the caller can
  // still use it.
  return first;
}

void AdsAnalyticsPart::AddPlayInterCount() {
  if (engine::PlayerPrefs::HasKey(key_totalPlayInterCount)) {
    // The field starts at 0 in each run, so the stored total is read first: a stored 7 becomes 8
    // rather than falling back to 1.
    totalPlayInterCount = engine::PlayerPrefs::GetInt(key_totalPlayInterCount);
  }
  ++totalPlayInterCount;
  engine::PlayerPrefs::SetInt(key_totalPlayInterCount, totalPlayInterCount);
}

void AdsAnalyticsPart::AddPlayRewardCount() {
  if (engine::PlayerPrefs::HasKey(key_totalPlayRewardCount)) {
    totalPlayRewardCount = engine::PlayerPrefs::GetInt(key_totalPlayRewardCount);
  }
  ++totalPlayRewardCount;
  engine::PlayerPrefs::SetInt(key_totalPlayRewardCount, totalPlayRewardCount);
}

void AdsAnalyticsPart::AddStatisticses(AdsType adsType, int countType) {
  auto it = adsStatisticses.find(adsType);
  if (it == adsStatisticses.end()) return;
  switch (countType) {
    case 1: it->second.AddReq(); break;
    case 2: it->second.AddShow(); break;
    case 3: it->second.AddClick(); break;
    default: break;
  }
}

}  // namespace cw
