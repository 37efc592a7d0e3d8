/*
 * Plays its sound on waking through the static Play, which does nothing while no manager exists.
 */
#include "core/audio/SoundCue.h"

#include "core/audio/AudioManager.h"
#include "platform/serialize/ComponentRegistry.h"

namespace cw {

void SoundCue::Awake() { AudioManager::Play(AudioId); }

void SoundCue::Register() { engine::ComponentRegistry::Register<SoundCue>("SoundCue").Field("AudioId", &SoundCue::AudioId); }

}  // namespace cw
