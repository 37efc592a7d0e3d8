// AudioDevice: the sound output. Open() takes the system's output through SDL_mixer; when it is
// asked to be silent (headless runs, --mute) or the machine has no audio output, it is the
// silent device instead: voices start and stop the same, nothing is heard, and sources keep
// their playing state by the clock, so game logic behaves the same with or without sound.
#pragma once

#include <string>

namespace engine {

class AudioClip;

class AudioDevice {
 public:
  // A playing sound. Handles of finished or stopped voices are harmless to use.
  struct Voice {
    int channel = -1;
    unsigned serial = 0;
  };

  // Also registers the clip loader and the AudioSource and AudioListener component types.
  static void Open(bool silent);
  static void Close();
  static bool isOpen();
  // True on the silent device, and when nothing is open.
  static bool isSilent();
  // "silent", or the SDL driver's name and rate ("pulseaudio 48000 Hz").
  static std::string description();

  // Starts the clip at a pitch (speed factor, > 0) and volume (0 to 1), looping or once.
  static Voice Play(const AudioClip& clip, float pitch, bool loop, float volume);
  static void Stop(Voice voice);
  static void Pause(Voice voice);
  static void Resume(Voice voice);
  static void SetVolume(Voice voice, float volume);
  // Whether the output is still sounding the voice (always false on the silent device).
  static bool IsSounding(Voice voice);
  // The clip goes away: its voices stop and the mixer's copies are freed.
  static void ForgetClip(int clipInstanceId);
};

}  // namespace engine
