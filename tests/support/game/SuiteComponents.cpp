// The game's tests see every game component type, as the game does.
#include "app/GameComponents.h"
#include "support/TestEngine.h"

namespace cw::test {

void RegisterSuiteComponents() { RegisterGameComponents(); }

}  // namespace cw::test
