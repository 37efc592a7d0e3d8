// AudioSource: plays an AudioClip from a scene object, once or looping, at a volume and pitch.
// Playback follows the real clock (game time scale and pauses of the frame loop do not slow it),
// so isPlaying and time are the same on the silent device as on a real output. Disabling the
// component or deactivating its object stops the sound.
#pragma once

#include <memory>

#include "platform/audio/AudioDevice.h"
#include "platform/object/Component.h"

namespace engine {

class AudioClip;

class AudioSource : public Component {
 public:
  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  // A new clip stops the old one.
  void set_clip(std::shared_ptr<AudioClip> clip);
  float volume() const { return volume_; }
  void set_volume(float volume);  // clamped to 0..1
  // Speed factor: 2 plays an octave up in half the time. Takes effect at the next Play.
  float pitch() const { return pitch_; }
  void set_pitch(float pitch);  // clamped to 0.05..20
  bool loop() const { return loop_; }
  void set_loop(bool loop) { loop_ = loop; }
  bool mute() const { return mute_; }
  void set_mute(bool mute);
  bool playOnAwake() const { return playOnAwake_; }
  void set_playOnAwake(bool play) { playOnAwake_ = play; }

  // From the start. Nothing without a clip or while the source is disabled or inactive.
  void Play();
  void Stop();
  void Pause();
  void UnPause();
  // Started, not stopped or paused, and (unless looping) not yet at the clip's end.
  bool isPlaying() const;
  // Seconds into the clip.
  float time() const;
  // The device voice, for checks of the output.
  AudioDevice::Voice voice() const { return voice_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Registers "AudioSource" and its fields (clip, volume, pitch, loop, mute, playOnAwake).
  static void Register();

 private:
  double Elapsed() const;
  float EffectiveVolume() const { return mute_ ? 0.0f : volume_; }

  std::shared_ptr<AudioClip> clip_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
  bool mute_ = false;
  bool playOnAwake_ = false;

  AudioDevice::Voice voice_;
  bool playing_ = false;
  bool paused_ = false;
  double startTime_ = 0;   // real time at which the clip's start would have been
  double pausedAt_ = 0;
  float playPitch_ = 1.0f;  // the pitch the current voice plays at
};

}  // namespace engine
