// The platform's tests run the engine alone: no game type is registered, no game state is
// reset; a test registers the few types of its own once its engine exists.
#include "support/TestEngine.h"

namespace cw::test {

void RegisterSuiteComponents() {}

void DescribeSuiteEngine(engine::EngineDesc&) {}

}  // namespace cw::test
