// GameAllAnalytics: the game's analytics facade. No analytics sink exists in this build yet, so
// the load report and the log-out have nobody to tell.
#pragma once

namespace cw {

class GameAllAnalytics {
 public:
  // The load-time report, sent when the tables have loaded.
  static void OnLoadSucess();
  // Called when the application pauses; does nothing.
  static void OnLogOut();
  // How many times each was called (tests check the start-up order with them).
  static int loadReports;
  static int logOuts;
};

}  // namespace cw
