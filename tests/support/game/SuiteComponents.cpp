// The game's tests see every game component type, and the game's state resets and Java
// properties, as the game does.
#include "ads/OrvSdkProperties.h"
#include "app/GameComponents.h"
#include "app/GameStateResets.h"
#include "support/TestEngine.h"

namespace cw::test {

void RegisterSuiteComponents() { RegisterGameComponents(); }

void DescribeSuiteEngine(engine::EngineDesc& desc) {
  desc.stateResets = GameStateResets();
  desc.javaSettingProperties = OrvSdkProperties();
}

}  // namespace cw::test
