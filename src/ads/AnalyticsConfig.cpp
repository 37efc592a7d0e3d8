/*
 * Builds one table from ad placement to stage event names on the first call and hands out a
 * reference to it, so a change made by one caller is seen by all later ones.
 */
#include "ads/AnalyticsConfig.h"

namespace cw {

StageNameTable& AnalyticsConfig::AnalyticsEvts() {
  static StageNameTable table = {
      {AdsPosType::InterstitialLevel,
       std::make_shared<std::vector<std::string>>(
           std::vector<std::string>{"Insert_R_level", "Insert_S_level", "Insert_C_level", "Insert_F_level"})},
      {AdsPosType::VideoNext, std::make_shared<std::vector<std::string>>(
                                  std::vector<std::string>{"DV_R_skip", "DV_S_skip", "DV_C_skip", "DV_F_skip"})},
      {AdsPosType::All, std::make_shared<std::vector<std::string>>(
                            std::vector<std::string>{"DV_R_all", "DV_S_all", "DV_C_all", "DV_F_all"})},
  };
  return table;
}

}  // namespace cw
