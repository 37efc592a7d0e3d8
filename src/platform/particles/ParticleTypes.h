// The particles folder's component types by name ("ParticleSystem"), each registered by its own
// class. The engine calls this at start.
#pragma once

namespace engine {

void RegisterParticleTypes();

}  // namespace engine
