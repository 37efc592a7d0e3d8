// The proof of the levels: one level checked in this process (the bot's run with its search, and
// the hands-off run: two engines one after the other), and the whole build list checked by the
// tool as a designer runs it, with its two worker processes (wall time; run it under
// `taskset -c 0,1` for the two cores the check is meant to fit in).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "LevelCheck.h"
#include "LevelCheckPackage.h"
#include "platform/log/Log.h"

namespace {

void BM_LevelCheckOfLevel1(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  const cw::levels::LevelCheck check(CHARMWALK_PACKAGE_DIR);
  bool ok = true;
  for (auto _ : state) {
    const cw::levels::LevelCheckResult r = check.Check(1, "Level1");
    ok = ok && r.ok();
  }
  state.counters["ok"] = ok ? 1 : 0;
}
BENCHMARK(BM_LevelCheckOfLevel1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_LevelsCheckOfTheBuildList(benchmark::State& state) {
  std::vector<std::string> scenes;
  std::string error;
  if (!cw::levels::LevelCheckPackage::ReadBuildList(CHARMWALK_PACKAGE_DIR, scenes, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const std::string command = std::string(CHARMWALK_BIN_DIR) + "/charmwalk-levels check --jobs 2 >/dev/null 2>&1";
  int code = 0;
  for (auto _ : state) code = std::system(command.c_str());
  state.counters["levels"] = static_cast<double>(scenes.size() - 1);
  state.counters["exit"] = code == 0 ? 0 : 1;
}
BENCHMARK(BM_LevelsCheckOfTheBuildList)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
