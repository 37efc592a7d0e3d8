/*
 * Forwards to ParticleSystem::Register, which binds the name and the fields.
 */
#include "platform/particles/ParticleTypes.h"

#include "platform/particles/ParticleSystem.h"

namespace engine {

void RegisterParticleTypes() { ParticleSystem::Register(); }

}  // namespace engine
