#include "platform/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/log/Log.h"

namespace engine {
namespace {

// The mixer's copy of a clip at one pitch, in the output's format.
struct Chunk {
  std::vector<Uint8> buffer;
  Mix_Chunk* chunk = nullptr;
};

struct State {
  bool open = false;
  bool system = false;  // SDL_mixer is open
  int rate = 0;
  Uint16 format = 0;
  int channels = 0;
  std::string driver;
  unsigned nextSerial = 1;
  std::vector<unsigned> channelSerial;  // which voice each mixer channel is playing
  // By clip instance id, then pitch in thousandths.
  std::map<int, std::map<int, Chunk>> chunks;
};

// Never destroyed: clips held by static caches may go after everything else at exit.
State& S() {
  static State* state = new State();
  return *state;
}

constexpr int kInitialChannels = 32;
constexpr int kMaxChannels = 256;

int PitchKey(float pitch) { return static_cast<int>(std::lround(std::clamp(pitch, 0.05f, 20.0f) * 1000.0f)); }

void FreeChunk(Chunk& c) {
  if (!c.chunk) return;
  const int n = Mix_AllocateChannels(-1);
  for (int ch = 0; ch < n; ++ch)
    if (Mix_GetChunk(ch) == c.chunk) Mix_HaltChannel(ch);
  Mix_FreeChunk(c.chunk);
  c.chunk = nullptr;
}

// The clip resampled from rate*pitch to the output's rate (linear interpolation: SDL's own
// resampler takes tens of milliseconds on the music, a hitch at its first play) and spread over
// the output's channels.
std::vector<std::int16_t> Resample(const AudioClip& clip, double pitch, int outRate, int outChannels) {
  const int inChannels = clip.channels();
  const std::int16_t* in = clip.data().data();
  const long inFrames = clip.samples();
  const double step = clip.frequency() * pitch / outRate;  // input frames per output frame
  // The same length in time; the last frames lean towards the first sample, so a loop joins.
  const long outFrames = std::max(1L, std::lround(inFrames / step));
  std::vector<std::int16_t> out(static_cast<size_t>(outFrames) * outChannels);
  std::int16_t* o = out.data();
  const bool average = inChannels > 1 && outChannels == 1;
  for (long f = 0; f < outFrames; ++f) {
    const double pos = f * step;
    const long i0 = std::min(static_cast<long>(pos), inFrames - 1);
    const long i1 = i0 + 1 < inFrames ? i0 + 1 : 0;
    const float t = static_cast<float>(pos - static_cast<double>(i0));
    const std::int16_t* a = in + i0 * inChannels;
    const std::int16_t* b = in + i1 * inChannels;
    for (int c = 0; c < outChannels; ++c) {
      float v;
      if (average) {
        float sa = 0, sb = 0;
        for (int k = 0; k < inChannels; ++k) {
          sa += a[k];
          sb += b[k];
        }
        v = (sa + (sb - sa) * t) / inChannels;
      } else {
        const int ic = c < inChannels ? c : inChannels - 1;
        v = a[ic] + (b[ic] - a[ic]) * t;
      }
      // Between two 16-bit samples, so always in range.
      *o++ = static_cast<std::int16_t>(v + (v >= 0 ? 0.5f : -0.5f));
    }
  }
  return out;
}

// The mixer's copy of a clip at a pitch, made on its first play.
Mix_Chunk* ChunkFor(const AudioClip& clip, float pitch) {
  State& s = S();
  const int key = PitchKey(pitch);
  Chunk& c = s.chunks[clip.GetInstanceID()][key];
  if (c.chunk) return c.chunk;
  const bool sameRate = key == 1000 && clip.frequency() == s.rate;
  std::vector<std::int16_t> pcm = sameRate && clip.channels() == s.channels ? clip.data()
                                                                             : Resample(clip, key / 1000.0, s.rate, s.channels);
  const size_t bytes = pcm.size() * sizeof(std::int16_t);
  if (s.format == AUDIO_S16SYS) {
    c.buffer.resize(bytes);
    std::memcpy(c.buffer.data(), pcm.data(), bytes);
  } else {
    // An output that would not take 16-bit samples: only the sample format changes here.
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(s.channels), s.rate, s.format,
                          static_cast<Uint8>(s.channels), s.rate) < 0) {
      Log::Warning(std::string("Audio: cannot convert clip \"") + clip.name() + "\": " + SDL_GetError());
      return nullptr;
    }
    c.buffer.assign(bytes * static_cast<size_t>(std::max(1, cvt.len_mult)), 0);
    std::memcpy(c.buffer.data(), pcm.data(), bytes);
    cvt.buf = c.buffer.data();
    cvt.len = static_cast<int>(bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
      Log::Warning(std::string("Audio: cannot convert clip \"") + clip.name() + "\": " + SDL_GetError());
      return nullptr;
    }
    c.buffer.resize(static_cast<size_t>(cvt.needed ? cvt.len_cvt : static_cast<int>(bytes)));
  }
  c.chunk = Mix_QuickLoad_RAW(c.buffer.data(), static_cast<Uint32>(c.buffer.size()));
  return c.chunk;
}

bool Owns(const AudioDevice::Voice& v) {
  const State& s = S();
  return s.system && v.channel >= 0 && v.channel < static_cast<int>(s.channelSerial.size()) &&
         s.channelSerial[v.channel] == v.serial && v.serial != 0;
}

int MixVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

bool OpenSystem() {
  State& s = S();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Info(std::string("Audio: no audio output (") + SDL_GetError() + "); the game is silent");
    return false;
  }
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    Log::Info(std::string("Audio: cannot open the audio output (") + Mix_GetError() + "); the game is silent");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  int channels = 0;
  Mix_QuerySpec(&s.rate, &s.format, &channels);
  s.channels = channels;
  const char* driver = SDL_GetCurrentAudioDriver();
  s.driver = driver ? driver : "unknown";
  s.channelSerial.assign(static_cast<size_t>(Mix_AllocateChannels(kInitialChannels)), 0);
  s.system = true;
  Log::Info("Audio: " + AudioDevice::description());
  return true;
}

}  // namespace

void AudioDevice::Open(bool silent) {
  AudioClip::RegisterLoader();
  if (S().open) Close();
  State& s = S();
  s.open = true;
  if (!silent) OpenSystem();
}

void AudioDevice::Close() {
  State& s = S();
  if (!s.open) return;
  if (s.system) {
    Mix_HaltChannel(-1);
    for (auto& [id, byPitch] : s.chunks)
      for (auto& [key, c] : byPitch) FreeChunk(c);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  s = State{};
}

bool AudioDevice::isOpen() { return S().open; }
bool AudioDevice::isSilent() { return !S().system; }

std::string AudioDevice::description() {
  const State& s = S();
  if (!s.system) return "silent";
  return s.driver + " " + std::to_string(s.rate) + " Hz";
}

AudioDevice::Voice AudioDevice::Play(const AudioClip& clip, float pitch, bool loop, float volume) {
  State& s = S();
  Voice v;
  v.serial = s.nextSerial++;
  if (s.nextSerial == 0) s.nextSerial = 1;
  if (!s.system) return v;
  Mix_Chunk* chunk = ChunkFor(clip, pitch);
  if (!chunk) return v;
  int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (ch < 0 && static_cast<int>(s.channelSerial.size()) < kMaxChannels) {
    // Every channel busy: a burst of effects; give the mixer more.
    s.channelSerial.resize(static_cast<size_t>(Mix_AllocateChannels(static_cast<int>(s.channelSerial.size()) * 2)), 0);
    ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  }
  if (ch < 0 || ch >= static_cast<int>(s.channelSerial.size())) return v;
  Mix_Volume(ch, MixVolume(volume));
  s.channelSerial[ch] = v.serial;
  v.channel = ch;
  return v;
}

void AudioDevice::Stop(Voice voice) {
  if (!Owns(voice)) return;
  Mix_HaltChannel(voice.channel);
  S().channelSerial[voice.channel] = 0;
}

void AudioDevice::Pause(Voice voice) {
  if (Owns(voice)) Mix_Pause(voice.channel);
}

void AudioDevice::Resume(Voice voice) {
  if (Owns(voice)) Mix_Resume(voice.channel);
}

void AudioDevice::SetVolume(Voice voice, float volume) {
  if (Owns(voice)) Mix_Volume(voice.channel, MixVolume(volume));
}

bool AudioDevice::IsSounding(Voice voice) { return Owns(voice) && Mix_Playing(voice.channel) != 0; }

void AudioDevice::ForgetClip(int clipInstanceId) {
  State& s = S();
  auto it = s.chunks.find(clipInstanceId);
  if (it == s.chunks.end()) return;
  if (s.system)
    for (auto& [key, c] : it->second) FreeChunk(c);
  s.chunks.erase(it);
}

}  // namespace engine
