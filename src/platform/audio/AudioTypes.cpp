/*
 * Makes both audio components known to the engine by their type names.
 */
#include "platform/audio/AudioTypes.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"

namespace engine {

void RegisterAudioTypes() {
  AudioSource::Register();
  AudioListener::Register();
}

}  // namespace engine
