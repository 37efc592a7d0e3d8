// GameStateResets: the game's process-wide state that an engine run leaves behind, and how to
// put each back, for EngineDesc::stateResets. The engine runs them as it starts and as it ends,
// so a second run in the same process (a test, a restart) begins exactly like the first.
#pragma once

#include <vector>

#include "platform/app/StateResets.h"

namespace cw {

std::vector<engine::StateReset> GameStateResets();

}  // namespace cw
