/*
 * Take reads each counter once, straight from the system, the engine's registries and the game's
 * singletons, and keeps nothing between calls, so growth shows only when the lines of successive
 * levels are compared. Line does no sampling: it puts the level's ordinal and outcome before the
 * stored numbers, which stay those of the moment Take ran.
 */
#include "app/SoakStats.h"

#include <nlohmann/json.hpp>

#include "core/assets/Pools.h"
#include "core/events/EventManager.h"
#include "core/level/LevelOutcome.h"
#include "core/scheduling/TimeManager.h"
#include "core/startup/IEnumeratorTool.h"
#include "platform/app/Engine.h"
#include "platform/device/ProcessMemory.h"
#include "platform/object/Object.h"
#include "platform/resources/Resources.h"
#include "platform/tween/DOTween.h"
#include "player/animation/EventHandler.h"

namespace cw {

namespace {

// A negative size becomes exactly -1, the mark for unknown; integer division would turn -1 into 0,
// which reads as a real size. Other sizes round down, so 2047 bytes give 1.
std::int64_t Kilobytes(std::int64_t bytes) { return bytes < 0 ? -1 : bytes / 1024; }

}  // namespace

SoakStats SoakStats::Take() {
  SoakStats s;
  engine::Engine& engine = engine::Engine::Current();
  s.rssKb = Kilobytes(engine::ProcessMemory::ResidentBytes());
  s.peakRssKb = Kilobytes(engine::ProcessMemory::PeakResidentBytes());
  s.gameObjects = engine.objectCount();
  s.objects = engine::Object::LiveCount();
  s.tweens = engine::DOTween::TotalActiveTweens();
  s.routines = engine.routines().Count();
  s.runnerRoutines = IEnumeratorTool::HeldCount();
  s.phaseHooks = engine.phaseHookCount();
  s.assets = engine::Resources::LiveAssetCount();
  // With no live Pools both pooled counts stay 0.
  if (Pools* pools = Pools::Live()) {
    for (const Pool& bin : pools->recycleBinCollection) {
      s.pooledIn += bin.StockCount();
      s.pooledOut += bin.SpawnedCount();
    }
  }
  for (const auto& [name, list] : EventManager::ListennerDictionary())
    for (const EventManager::Entry& entry : *list) s.listeners += entry.Live() ? 1 : 0;
  if (const TimeManager* time = TimeManager::instance)
    s.timeTasks = static_cast<int>(time->frameTaskPool.size() + time->timeTaskPool.size());
  s.animationEvents = static_cast<int>(EventHandler::Instance().eventContainer.size());
  return s;
}

std::string SoakStats::Line(int level, const LevelOutcome& outcome) const {
  // The ordered variant prints keys in the order they are assigned here, where plain json would
  // sort them by name.
  nlohmann::ordered_json line;
  line["level"] = level;
  line["scene"] = outcome.scene;
  line["index"] = outcome.buildIndex;
  line["rss_kb"] = rssKb;
  line["peak_rss_kb"] = peakRssKb;
  line["game_objects"] = gameObjects;
  line["objects"] = objects;
  line["tweens"] = tweens;
  line["routines"] = routines;
  line["runner_routines"] = runnerRoutines;
  line["phase_hooks"] = phaseHooks;
  line["assets"] = assets;
  line["pooled_in"] = pooledIn;
  line["pooled_out"] = pooledOut;
  line["listeners"] = listeners;
  line["time_tasks"] = timeTasks;
  line["animation_events"] = animationEvents;
  // Without an indent argument dump stays on one line, and a line break inside the scene name
  // would be escaped.
  return "soak " + line.dump();
}

}  // namespace cw
