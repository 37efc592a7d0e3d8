/*
 * Plays one clip at a time through AudioDevice and keeps the playing state by the real-time clock,
 * not by asking the device. Play records a start time and a pitch; Elapsed turns them into a
 * position in the clip, from which isPlaying and time answer. Reaching the end of a clip clears no
 * flag: playing_ stays set until Stop or the next Play.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/log/Log.h"
#include "platform/serialize/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace engine {

void AudioSource::Register() {
  ComponentRegistry::Register<AudioSource>("AudioSource")
      .Field("clip", &AudioSource::clip_)
      .Field("volume", &AudioSource::volume_)
      .Field("pitch", &AudioSource::pitch_)
      .Field("loop", &AudioSource::loop_)
      .Field("mute", &AudioSource::mute_)
      .Field("playOnAwake", &AudioSource::playOnAwake_);
}

void AudioSource::set_clip(std::shared_ptr<AudioClip> clip) {
  // Setting the same clip again leaves its sound running; a different one stops it first.
  if (clip == clip_) return;
  Stop();
  clip_ = std::move(clip);
}

void AudioSource::set_volume(float volume) {
  volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  AudioDevice::SetVolume(voice_, EffectiveVolume());
}

void AudioSource::set_pitch(float pitch) { pitch_ = std::isfinite(pitch) ? std::clamp(pitch, 0.05f, 20.0f) : 1.0f; }

void AudioSource::set_mute(bool mute) {
  mute_ = mute;
  // Only the voice's volume changes, so a muted source keeps advancing through its clip.
  AudioDevice::SetVolume(voice_, EffectiveVolume());
}

void AudioSource::Play() {
  AudioDevice::Stop(voice_);
  playing_ = paused_ = false;
  if (!clip_) return;
  if (!isActiveAndEnabled()) {
    Log::Warning("AudioSource: cannot play a disabled audio source on \"" + gameObject().name() + "\"");
    return;
  }
  // Scene files may have set the fields directly.
  volume_ = std::isfinite(volume_) ? std::clamp(volume_, 0.0f, 1.0f) : 0.0f;
  set_pitch(pitch_);
  // Kept apart from pitch_ because a later set_pitch does not reach the running voice, and the
  // position must follow the speed it started with.
  playPitch_ = pitch_;
  voice_ = AudioDevice::Play(*clip_, playPitch_, loop_, EffectiveVolume());
  playing_ = true;
  startTime_ = Time::realtimeSinceStartup();
}

void AudioSource::Stop() {
  AudioDevice::Stop(voice_);
  voice_ = {};
  playing_ = paused_ = false;
}

void AudioSource::Pause() {
  if (!playing_ || paused_) return;
  paused_ = true;
  pausedAt_ = Time::realtimeSinceStartup();
  AudioDevice::Pause(voice_);
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  // Moving the start by the length of the pause hides it from Elapsed: started at 10, paused at 12
  // and resumed at 15, the start becomes 13 and 2 seconds have passed.
  startTime_ += Time::realtimeSinceStartup() - pausedAt_;
  AudioDevice::Resume(voice_);
}

double AudioSource::Elapsed() const {
  if (!playing_) return 0;
  const double now = paused_ ? pausedAt_ : Time::realtimeSinceStartup();
  return std::max(0.0, now - startTime_) * playPitch_;
}

bool AudioSource::isPlaying() const {
  if (!playing_ || paused_ || !clip_) return false;
  return loop_ || Elapsed() < clip_->length();
}

float AudioSource::time() const {
  if (!playing_ || !clip_) return 0.0f;
  const double length = clip_->length();
  const double t = Elapsed();
  // Must precede fmod, which gives NaN for a zero length. A looping 2-second clip at 5 seconds
  // reports 1.
  if (length <= 0) return 0.0f;
  if (loop_) return static_cast<float>(std::fmod(t, length));
  return static_cast<float>(std::min(t, length));
}

void AudioSource::OnEnable() {
  if (playOnAwake_ && clip_) Play();
}

// Stopping forgets the position, so enabling again with playOnAwake_ starts the clip from its
// beginning.
void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
