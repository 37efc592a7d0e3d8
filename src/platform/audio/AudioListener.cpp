/*
 * Puts the component type into ComponentRegistry, which StateResets clears between engines.
 */
#include "platform/audio/AudioListener.h"

#include "platform/serialize/ComponentRegistry.h"

namespace engine {

void AudioListener::Register() { ComponentRegistry::Register<AudioListener>("AudioListener"); }

}  // namespace engine
