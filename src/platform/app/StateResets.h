// StateResets: the one list that puts the engine's process-wide state back the way a fresh
// process has it, so that a second Engine started in the same process begins exactly like the
// first. The Engine runs it as it starts (before it sets anything up) and again as it ends
// (after its objects have gone): the platform's entries, and the program's own
// (EngineDesc::stateResets) after them at the start and before them at the end.
// StateResets.cpp lists every static of the platform with what becomes of it.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// One piece of process-wide state and how to put it back. Running it twice in a row, or with
// nothing to reset, is harmless.
struct StateReset {
  std::string name;
  std::function<void()> reset;
};

class StateResets {
 public:
  // The platform's entries, in the order they run.
  static const std::vector<StateReset>& Platform();
  // As an engine starts: the platform's entries, then the program's, each in order.
  static void RunAtStart(const std::vector<StateReset>& program);
  // As an engine ends: the program's entries, then the platform's.
  static void RunAtEnd(const std::vector<StateReset>& program);
};

}  // namespace engine
