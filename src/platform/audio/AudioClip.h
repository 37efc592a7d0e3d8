// AudioClip: a sound decoded once into 16-bit interleaved PCM, loaded by resource path from a
// WAV or OGG file ("Sounds/coin" finds Sounds/coin.wav or .ogg). The decoded samples give the
// exact length with or without an audio output; the mixer's copy is made by AudioDevice on
// first play.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/resources/Asset.h"

namespace engine {

class AudioClip : public Asset {
 public:
  ~AudioClip() override;

  // Null with error filled when the bytes are neither a readable WAV nor OGG Vorbis.
  static std::shared_ptr<AudioClip> Decode(std::span<const std::uint8_t> bytes, std::string& error);
  // A clip made in code (tests, generated tones); null for an empty or ragged buffer.
  static std::shared_ptr<AudioClip> FromSamples(std::vector<std::int16_t> samples, int channels, int frequency);

  // Seconds.
  float length() const;
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }
  // Sample frames (one sample per channel).
  int samples() const { return channels_ > 0 ? static_cast<int>(data_.size() / channels_) : 0; }
  const std::vector<std::int16_t>& data() const { return data_; }

  // Registers the loader for ".wav" and ".ogg" with Resources.
  static void RegisterLoader();

 private:
  std::vector<std::int16_t> data_;
  int channels_ = 0;
  int frequency_ = 0;
};

}  // namespace engine
