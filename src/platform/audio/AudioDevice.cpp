#include "platform/audio/AudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/MixerLibrary.h"
#include "platform/log/Log.h"

namespace engine {
namespace {

// SDL_mixer's functions, once the output has opened (OpenSystem loads them); every use of them is
// behind State::system.
const MixerLibrary* g_mixer = nullptr;
const MixerLibrary& Mix() { return *g_mixer; }

constexpr int kInitialChannels = 32;
constexpr int kMaxChannels = 256;
// A voice stopped while it sounds fades out over this long instead of stopping dead, which
// clicks; a replayed one-shot stops its last play many times a second in a duel.
constexpr int kFadeMs = 12;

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
  // Per channel: whether a fade-out is still registered on it (main thread only).
  std::array<bool, kMaxChannels> fading{};
  int fadeFrames = 0;
  // By clip instance id, then pitch in thousandths.
  std::map<int, std::map<int, Chunk>> chunks;
};

// Per channel: output frames left of a fade-out; the mixer thread counts them down.
std::array<std::atomic<int>, kMaxChannels>& FadeLeft() {
  static std::array<std::atomic<int>, kMaxChannels> left{};
  return left;
}

// Never destroyed: clips held by static caches may go after everything else at exit.
State& S() {
  static State* state = new State();
  return *state;
}


int PitchKey(float pitch) { return static_cast<int>(std::lround(std::clamp(pitch, 0.05f, 20.0f) * 1000.0f)); }

void FreeChunk(Chunk& c) {
  if (!c.chunk) return;
  const int n = Mix().AllocateChannels(-1);
  for (int ch = 0; ch < n; ++ch)
    if (Mix().GetChunk(ch) == c.chunk) Mix().HaltChannel(ch);
  Mix().FreeChunk(c.chunk);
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
  c.chunk = Mix().QuickLoad_RAW(c.buffer.data(), static_cast<Uint32>(c.buffer.size()));
  return c.chunk;
}

bool Owns(const AudioDevice::Voice& v) {
  const State& s = S();
  return s.system && v.channel >= 0 && v.channel < static_cast<int>(s.channelSerial.size()) &&
         s.channelSerial[v.channel] == v.serial && v.serial != 0;
}

// The mixer thread's fade of a stopped voice: a half cosine down to silence (no corner for the ear
// to hear as a tick), then silence until the channel's expiry halts it. 16-bit output only (Stop
// halts other formats at once).
void FadeEffect(int, void* stream, int len, void* udata) {
  auto* left = static_cast<std::atomic<int>*>(udata);
  const State& s = S();
  const int channels = std::max(1, s.channels);
  auto* samples = static_cast<Sint16*>(stream);
  const int frames = len / (2 * channels);
  int n = left->load(std::memory_order_relaxed);
  for (int f = 0; f < frames; ++f) {
    const float u = n > 0 ? static_cast<float>(n) / static_cast<float>(s.fadeFrames) : 0.0f;
    const float gain = 0.5f - 0.5f * std::cos(3.14159265f * u);
    for (int c = 0; c < channels; ++c) {
      Sint16& v = samples[f * channels + c];
      v = static_cast<Sint16>(static_cast<float>(v) * gain);
    }
    if (n > 0) --n;
  }
  left->store(n, std::memory_order_relaxed);
}

// A free channel for a new voice, its old fade (if any) taken off first, or -1.
int FreeChannel() {
  State& s = S();
  int ch = Mix().GroupAvailable(-1);
  if (ch < 0 && static_cast<int>(s.channelSerial.size()) < kMaxChannels) {
    // Every channel busy: a burst of effects; give the mixer more.
    s.channelSerial.resize(static_cast<size_t>(Mix().AllocateChannels(static_cast<int>(s.channelSerial.size()) * 2)), 0);
    ch = Mix().GroupAvailable(-1);
  }
  if (ch < 0 || ch >= static_cast<int>(s.channelSerial.size())) return -1;
  if (s.fading[ch]) {
    Mix().UnregisterEffect(ch, FadeEffect);
    s.fading[ch] = false;
  }
  return ch;
}

int MixVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

bool OpenSystem() {
  State& s = S();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Info(std::string("Audio: no audio output (") + SDL_GetError() + "); the game is silent");
    return false;
  }
  std::string why;
  g_mixer = MixerLibrary::Get(why);
  if (!g_mixer) {
    Log::Info("Audio: cannot load SDL_mixer (" + why + "); the game is silent");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  if (Mix().OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    Log::Info(std::string("Audio: cannot open the audio output (") + SDL_GetError() + "); the game is silent");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  int channels = 0;
  Mix().QuerySpec(&s.rate, &s.format, &channels);
  s.channels = channels;
  const char* driver = SDL_GetCurrentAudioDriver();
  s.driver = driver ? driver : "unknown";
  s.channelSerial.assign(static_cast<size_t>(Mix().AllocateChannels(kInitialChannels)), 0);
  s.fadeFrames = std::max(1, s.rate * kFadeMs / 1000);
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
    Mix().HaltChannel(-1);
    for (auto& [id, byPitch] : s.chunks)
      for (auto& [key, c] : byPitch) FreeChunk(c);
    Mix().CloseAudio();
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
  const int free = FreeChannel();
  // The volume first: the mixer may start the channel before this function returns.
  if (free >= 0) Mix().Volume(free, MixVolume(volume));
  const int ch = free >= 0 ? Mix().PlayChannel(free, chunk, loop ? -1 : 0) : -1;
  if (ch < 0 || ch >= static_cast<int>(s.channelSerial.size())) return v;
  s.channelSerial[ch] = v.serial;
  v.channel = ch;
  return v;
}

void AudioDevice::Stop(Voice voice) {
  if (!Owns(voice)) return;
  State& s = S();
  const int ch = voice.channel;
  s.channelSerial[ch] = 0;
  if (s.format != AUDIO_S16SYS || Mix().Playing(ch) == 0 || Mix().Paused(ch) != 0) {
    Mix().HaltChannel(ch);
    return;
  }
  // Faded out by the mixer, then halted; the channel is not free for a new voice until then.
  FadeLeft()[ch].store(s.fadeFrames, std::memory_order_relaxed);
  if (!s.fading[ch]) s.fading[ch] = Mix().RegisterEffect(ch, FadeEffect, nullptr, &FadeLeft()[ch]) != 0;
  if (!s.fading[ch]) {
    Mix().HaltChannel(ch);
    return;
  }
  Mix().ExpireChannel(ch, kFadeMs + 2);
}

void AudioDevice::Pause(Voice voice) {
  if (Owns(voice)) Mix().Pause(voice.channel);
}

void AudioDevice::Resume(Voice voice) {
  if (Owns(voice)) Mix().Resume(voice.channel);
}

void AudioDevice::SetVolume(Voice voice, float volume) {
  if (Owns(voice)) Mix().Volume(voice.channel, MixVolume(volume));
}

bool AudioDevice::IsSounding(Voice voice) { return Owns(voice) && Mix().Playing(voice.channel) != 0; }

void AudioDevice::ForgetClip(int clipInstanceId) {
  State& s = S();
  auto it = s.chunks.find(clipInstanceId);
  if (it == s.chunks.end()) return;
  if (s.system)
    for (auto& [key, c] : it->second) FreeChunk(c);
  s.chunks.erase(it);
}

}  // namespace engine
