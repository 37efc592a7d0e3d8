/*
 * Turns the bytes of WAV and OGG Vorbis files into clips of interleaved 16-bit samples. The loader
 * registered with Resources reads a file and passes it to Decode, which picks a decoder by
 * content; both decoders end in FromSamples, the one place that checks and fills a clip. Failures
 * come back as a null pointer with a reason in error, and a clip tells the AudioDevice when it
 * goes.
 */
#include "platform/audio/AudioClip.h"

#include <SDL.h>

#include <cstring>
#include <fstream>

#include "platform/audio/AudioDevice.h"
#include "platform/resources/FileContents.h"
#include "platform/resources/Resources.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace engine {
namespace {

bool IsOgg(std::span<const std::uint8_t> bytes) { return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0; }

// The longest clip decoded: the game's music loops 16 s. A small file of silence can claim hours,
// which would decode to gigabytes.
constexpr int kMaxClipSeconds = 600;

// The stream handle is closed by hand, so each way out after a successful open has to close it.
std::shared_ptr<AudioClip> DecodeOgg(std::span<const std::uint8_t> bytes, std::string& error) {
  int failure = 0;
  stb_vorbis* vorbis = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &failure, nullptr);
  if (!vorbis) {
    error = "not a readable OGG Vorbis stream";
    return nullptr;
  }
  const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
  const int channels = info.channels;
  const int rate = static_cast<int>(info.sample_rate);
  if (channels < 1 || channels > 8 || rate <= 0 || rate > 192000) {
    stb_vorbis_close(vorbis);
    error = "not a readable OGG Vorbis stream";
    return nullptr;
  }
  // Decoded a piece at a time, so that the ceiling holds whatever the stream claims of its length.
  const std::size_t limit =
      static_cast<std::size_t>(kMaxClipSeconds) * static_cast<std::size_t>(rate) * static_cast<std::size_t>(channels);
  std::vector<std::int16_t> samples;
  // Room for 4096 frames of all channels. The decoder is given the size in shorts but returns
  // frames per channel, hence the multiplication when the piece is appended.
  std::vector<short> piece(static_cast<std::size_t>(4096) * static_cast<std::size_t>(channels));
  for (;;) {
    const int frames =
        stb_vorbis_get_samples_short_interleaved(vorbis, channels, piece.data(), static_cast<int>(piece.size()));
    if (frames <= 0) break;
    samples.insert(samples.end(), piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(frames) * channels);
    // Checked after each piece, so memory passes the limit by one piece at most. For stereo at
    // 44100 Hz the limit is 600 * 44100 * 2 = 52,920,000 samples.
    if (samples.size() > limit) {
      stb_vorbis_close(vorbis);
      error = "longer than " + std::to_string(kMaxClipSeconds / 60) + " minutes";
      return nullptr;
    }
  }
  stb_vorbis_close(vorbis);
  if (samples.empty()) {
    error = "not a readable OGG Vorbis stream";
    return nullptr;
  }
  auto clip = AudioClip::FromSamples(std::move(samples), channels, rate);
  if (!clip) error = "OGG stream without samples";
  return clip;
}

// SDL allocates buf, so each exit after a successful load frees it with SDL_FreeWAV.
std::shared_ptr<AudioClip> DecodeWav(std::span<const std::uint8_t> bytes, std::string& error) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_AudioSpec wav{};
  Uint8* buf = nullptr;
  Uint32 len = 0;
  // The 1 makes SDL close rw itself, whether or not the load succeeds.
  if (!rw || !SDL_LoadWAV_RW(rw, 1, &wav, &buf, &len)) {
    error = std::string("not a readable WAV file (") + SDL_GetError() + ")";
    return nullptr;
  }
  if (wav.channels < 1 || wav.freq <= 0) {
    SDL_FreeWAV(buf);
    error = "WAV file without channels or rate";
    return nullptr;
  }
  if (len == 0 || !buf) {
    SDL_FreeWAV(buf);
    error = "WAV file without samples";
    return nullptr;
  }
  std::vector<std::int16_t> samples;
  if (wav.format == AUDIO_S16SYS) {
    // len counts bytes, two to a sample; an odd last byte is dropped.
    samples.resize(len / 2);
    std::memcpy(samples.data(), buf, samples.size() * 2);
  } else {
    // Only the sample format changes; channels and rate are the same on both sides.
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_S16SYS, wav.channels, wav.freq) < 0) {
      SDL_FreeWAV(buf);
      error = std::string("unsupported WAV sample format (") + SDL_GetError() + ")";
      return nullptr;
    }
    // SDL converts in place and the data may grow on the way, so the buffer needs len * len_mult
    // bytes. 8-bit input, for one, doubles in size.
    std::vector<Uint8> work(static_cast<size_t>(len) * (cvt.len_mult > 0 ? cvt.len_mult : 1));
    std::memcpy(work.data(), buf, len);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(len);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
      SDL_FreeWAV(buf);
      error = std::string("cannot convert WAV samples (") + SDL_GetError() + ")";
      return nullptr;
    }
    // len_cvt is the size after conversion and holds a result only if one was needed.
    const int outLen = cvt.needed ? cvt.len_cvt : static_cast<int>(len);
    samples.resize(static_cast<size_t>(outLen) / 2);
    std::memcpy(samples.data(), work.data(), samples.size() * 2);
  }
  SDL_FreeWAV(buf);
  auto clip = AudioClip::FromSamples(std::move(samples), wav.channels, wav.freq);
  if (!clip) error = "WAV file without samples";
  return clip;
}

}  // namespace

// The device knows clips by instance id, so it is told before the id's owner is gone.
AudioClip::~AudioClip() { AudioDevice::ForgetClip(GetInstanceID()); }

std::shared_ptr<AudioClip> AudioClip::Decode(std::span<const std::uint8_t> bytes, std::string& error) {
  if (bytes.empty()) {
    error = "empty file";
    return nullptr;
  }
  // Both decoders take the size as an int, which a larger file would overflow.
  if (bytes.size() > 0x7fffffffu) {
    error = "file too large";
    return nullptr;
  }
  // The content decides, not the file name: a .wav file that begins with "OggS" is decoded as OGG.
  return IsOgg(bytes) ? DecodeOgg(bytes, error) : DecodeWav(bytes, error);
}

// Null unless the samples form whole frames: 7 samples in 2 channels are refused, 8 make 4 frames.
std::shared_ptr<AudioClip> AudioClip::FromSamples(std::vector<std::int16_t> samples, int channels, int frequency) {
  if (channels < 1 || channels > 8 || frequency <= 0 || samples.empty() || samples.size() % channels != 0) return nullptr;
  auto clip = std::make_shared<AudioClip>();
  clip->data_ = std::move(samples);
  clip->channels_ = channels;
  clip->frequency_ = frequency;
  return clip;
}

float AudioClip::length() const {
  // A clip without a positive rate has length 0, which also avoids dividing by zero.
  return frequency_ > 0 ? static_cast<float>(samples()) / static_cast<float>(frequency_) : 0.0f;
}

void AudioClip::RegisterLoader() {
  Resources::RegisterLoader(typeid(AudioClip), {".wav", ".ogg"},
                            [](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<Asset> {
                              const auto text = ReadFileContents(file, error);
                              if (!text) return nullptr;
                              const std::vector<std::uint8_t> bytes(text->begin(), text->end());
                              auto clip = Decode(bytes, error);
                              // Named after the file without its folder or extension:
                              // "Music/theme.ogg" becomes "theme".
                              if (clip) clip->set_name(file.stem().string());
                              return clip;
                            });
}

}  // namespace engine
