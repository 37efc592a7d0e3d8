// GameStatics: the game's process-wide state in one place. Reset() puts every static of the game
// layer that an engine run fills (the event bus, the managers' instance slots, the routine and
// task schedulers, loaded tables, the ads and analytics singletons) back as it was at process
// start, so that an engine started after another in the same process begins exactly like the
// first. Call it between engine runs, with no engine alive; it touches no engine object.
#pragma once

namespace cw {

class GameStatics {
 public:
  static void Reset();
};

}  // namespace cw
