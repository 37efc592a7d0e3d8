#include "analytics/GameAllAnalytics.h"

namespace cw {

int GameAllAnalytics::loadReports = 0;
int GameAllAnalytics::logOuts = 0;

void GameAllAnalytics::OnLoadSucess() { ++loadReports; }

void GameAllAnalytics::OnLogOut() { ++logOuts; }

}  // namespace cw
