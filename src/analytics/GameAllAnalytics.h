// GameAllAnalytics: the level events of the game's own analytics ("level_start", "level_victor",
// "level_fail", "level_resurgence"), and the start-up owner's load report and log-out.
#pragma once

namespace cw {

class GameAllAnalytics {
 public:
  static void SendStart();
  static void SendWin();
  static void SendLose();
  static void SendReset();

  // Real time since start at which the current level started.
  static float levelStartTime;

  // The load-time report, sent when the tables have loaded.
  static void OnLoadSucess();
  // Called when the application pauses; does nothing.
  static void OnLogOut();
  // How many times each was called (tests check the start-up order with them).
  static int loadReports;
  static int logOuts;
};

}  // namespace cw
