// The audio folder's component types by name ("AudioSource", "AudioListener"), each registered
// by its own class. The clip loader is registered as the audio device opens. The engine calls
// this at start.
#pragma once

namespace engine {

void RegisterAudioTypes();

}  // namespace engine
