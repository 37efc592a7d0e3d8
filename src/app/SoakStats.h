// SoakStats: what a long run watches for growth, taken at one moment: the process's resident
// memory, the engine's live objects, tweens, routines, phase hooks and assets, and the game's
// pooled objects, bus listeners, scheduled tasks, runner routines and animation-event entries. `--soak-stats` prints
// one `soak {...}` line of them after each level's result line.
#pragma once

#include <cstdint>
#include <string>

namespace cw {

struct LevelOutcome;

struct SoakStats {
  std::int64_t rssKb = -1;      // resident memory now; -1 where the system does not say
  std::int64_t peakRssKb = -1;  // the largest resident set so far
  int gameObjects = 0;          // GameObjects the engine owns
  int objects = 0;              // every live engine Object (objects, components, assets)
  int tweens = 0;               // top-level tweens alive, paused or playing
  int routines = 0;             // routines on the engine's runner
  int runnerRoutines = 0;       // routines IEnumeratorTool holds
  int phaseHooks = 0;           // engine phase hooks
  int assets = 0;               // loaded assets still alive
  int pooledIn = 0;             // objects waiting in the pools' bins
  int pooledOut = 0;            // objects taken from the bins and not returned
  int listeners = 0;            // live entries of the event bus
  int timeTasks = 0;            // TimeManager's frame and time tasks
  int animationEvents = 0;      // entries of the animation-event registry (EventHandler)

  // Needs a running Engine.
  static SoakStats Take();
  // `soak {"level":N,"scene":"Level1","index":1,"rss_kb":...,...}`: level is the ordinal of the
  // level that ended (1 for the first of the run).
  std::string Line(int level, const LevelOutcome& outcome) const;
};

}  // namespace cw
