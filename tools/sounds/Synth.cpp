/*
 * Turns note and noise settings into samples, mixes them into a buffer and stores the result as a
 * WAV. Each generator works out its own samples one by one and adds them through Buffer::Add, so
 * layers can be rendered in any order and may overlap. The sum is not limited while mixing; Finish
 * brings it to its peak level and therefore has to come after the last layer. Oscillator phase,
 * filter memory and noise state are local to a call, so the same arguments give the same samples
 * each time.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace sounds {
namespace {
constexpr double kPi = 3.14159265358979323846;

// Phase counts cycles, not radians, and only its fraction matters: the triangle is -1 at 0, 0 at
// 0.25 and 1 at 0.5.
double Oscillator(Wave wave, double phase) {
  const double p = phase - std::floor(phase);
  switch (wave) {
    case Wave::Sine: return std::sin(2 * kPi * p);
    case Wave::Triangle: return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
    case Wave::Square: return p < 0.5 ? 1 : -1;
    case Wave::Pulse25: return p < 0.25 ? 1 : -1;
    case Wave::Saw: return 2 * p - 1;
  }
  return 0;
}

// Rises to 1, falls to the sustain and, once the key is up, fades from the level reached at that
// moment, so a key released early makes no jump. A zero attack or decay skips its branch and is
// never divided by.
double Envelope(const Note& n, double t) {
  double level;
  if (t < n.attack) {
    level = t / n.attack;
  } else if (t < n.attack + n.decay) {
    level = 1 - (1 - n.sustain) * (t - n.attack) / n.decay;
  } else {
    level = n.sustain;
  }
  if (t > n.duration) {
    const double r = (t - n.duration) / n.release;
    // The level the note had when the key went up, fading out.
    double held = n.duration < n.attack ? n.duration / n.attack
                  : n.duration < n.attack + n.decay ? 1 - (1 - n.sustain) * (n.duration - n.attack) / n.decay
                                                    : n.sustain;
    level = held * std::max(0.0, 1 - r);
  }
  return level;
}

struct Rng {
  std::uint32_t state;
  float Next() {
    state = state * 1664525u + 1013904223u;
    // The low 8 bits are dropped because they repeat soonest in this kind of generator. The
    // remaining 24 bits map 0 to -1 and 0xffffff to 1.
    return static_cast<float>((state >> 8) & 0xffffff) / 8388607.5f - 1.0f;
  }
};

}  // namespace

Buffer::Buffer(int r, double seconds, bool w) : rate(r), wrap(w), samples(static_cast<size_t>(std::lround(seconds * r)), 0.0f) {}

void Buffer::Add(long index, float value) {
  const long n = static_cast<long>(samples.size());
  if (n == 0) return;
  if (wrap) {
    index %= n;
    // The remainder keeps the sign of the index, so -1 in a buffer of 10 has to be moved up to 9.
    if (index < 0) index += n;
  } else if (index < 0 || index >= n) {
    return;
  }
  samples[static_cast<size_t>(index)] += value;
}

double Midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

void Render(Buffer& out, const Note& n) {
  const double total = n.duration + n.release;
  const long first = std::lround(n.start * out.rate);
  const long count = std::lround(total * out.rate);
  double phase = 0;
  double low = 0;
  // One-pole low-pass coefficient from brightness (1 passes everything).
  const double alpha = std::clamp(n.brightness, 0.01, 1.0);
  for (long i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / out.rate;
    double f = n.frequency;
    // The glide covers equal ratios in equal times and spans hold plus release: 500 to 1100 Hz
    // over 0.35 s passes about 742 Hz halfway.
    if (n.glideTo > 0) f = n.frequency * std::pow(n.glideTo / n.frequency, std::min(1.0, t / std::max(total, 1e-6)));
    if (n.vibrato > 0) f *= std::pow(2.0, n.vibrato * std::sin(2 * kPi * n.vibratoRate * t) * std::min(1.0, t / 0.15) / 12.0);
    // Adding up the phase step by step keeps the wave continuous while glide and vibrato change
    // the frequency; computing it from f * t would make it jump.
    phase += f / out.rate;
    const double raw = Oscillator(n.wave, phase);
    low += alpha * (raw - low);
    out.Add(first + i, static_cast<float>(low * Envelope(n, t) * n.gain));
  }
}

void Noise(Buffer& out, double start, double duration, float gain, double decayPerSecond, double lowpass,
           double highpass, std::uint32_t seed) {
  Rng rng{seed};
  const long first = std::lround(start * out.rate);
  const long count = std::lround(duration * out.rate);
  const double lpA = 1 - std::exp(-2 * kPi * lowpass / out.rate);
  const double hpA = 1 - std::exp(-2 * kPi * highpass / out.rate);
  double lp = 0, hp = 0;
  for (long i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / out.rate;
    lp += lpA * (rng.Next() - lp);
    // The second filter follows what lies below highpass, and subtracting it leaves the band
    // between the two cutoffs, so lowpass is the upper edge.
    hp += hpA * (lp - hp);
    const double band = lp - hp;
    const double env = std::exp(-decayPerSecond * t) * std::min(1.0, t / 0.002) * std::min(1.0, (duration - t) / 0.005);
    out.Add(first + i, static_cast<float>(band * env * gain));
  }
}

void Whoosh(Buffer& out, double start, double duration, float gain, double fromHz, double toHz, std::uint32_t seed) {
  Rng rng{seed};
  const long first = std::lround(start * out.rate);
  const long count = std::lround(duration * out.rate);
  // A state-variable band-pass whose centre sweeps.
  double low = 0, band = 0;
  const double q = 0.35;
  for (long i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / out.rate;
    const double u = t / duration;
    const double fc = fromHz * std::pow(toHz / fromHz, u);
    // The cap at a sixth of the rate holds f to at most 1, since this filter turns unstable when f
    // grows too large. At 22050 Hz the cap is 3675 Hz, so a sweep from 700 to 4000 Hz stays level
    // for about its last twentieth.
    const double f = 2 * std::sin(kPi * std::min(fc, out.rate / 6.0) / out.rate);
    const double high = rng.Next() - low - q * band;
    band += f * high;
    low += f * band;
    const double env = std::sin(kPi * u);
    out.Add(first + i, static_cast<float>(band * env * env * gain));
  }
}

void Kick(Buffer& out, double start, float gain) {
  const long first = std::lround(start * out.rate);
  const long count = std::lround(0.28 * out.rate);
  double phase = 0;
  for (long i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / out.rate;
    const double f = 45 + 105 * std::exp(-t * 30);
    phase += f / out.rate;
    const double env = std::exp(-t * 11) * std::min(1.0, t / 0.002);
    out.Add(first + i, static_cast<float>(std::sin(2 * kPi * phase) * env * gain));
  }
}

void Finish(Buffer& buffer, float peak) {
  float max = 0;
  for (float s : buffer.samples) max = std::max(max, std::fabs(s));
  if (max > 0)
    for (float& s : buffer.samples) s *= peak / max;
  // A loop keeps its ends as they are; fading them would leave a dip at the seam.
  if (buffer.wrap) return;
  const size_t n = buffer.samples.size();
  // At 22050 Hz the fades take 44 and 441 samples. The limit of half the buffer keeps them from
  // overlapping in a very short clip.
  const size_t in = std::min<size_t>(n / 2, static_cast<size_t>(buffer.rate * 0.002));
  const size_t outLen = std::min<size_t>(n / 2, static_cast<size_t>(buffer.rate * 0.02));
  for (size_t i = 0; i < in; ++i) buffer.samples[i] *= static_cast<float>(i) / in;
  for (size_t i = 0; i < outLen; ++i) buffer.samples[n - 1 - i] *= static_cast<float>(i) / outLen;
}

bool WriteWav(const std::string& path, const Buffer& buffer) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  auto u32 = [&](std::uint32_t v) {
    const char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
    out.write(b, 4);
  };
  auto u16 = [&](std::uint16_t v) {
    const char b[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
    out.write(b, 2);
  };
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(buffer.samples.size() * 2);
  out.write("RIFF", 4);
  // The size leaves out the first 8 of the 44 header bytes: 2646 samples make 5292 data bytes and
  // 5328 here.
  u32(36 + dataBytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(static_cast<std::uint32_t>(buffer.rate));
  u32(static_cast<std::uint32_t>(buffer.rate * 2));
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(dataBytes);
  for (float s : buffer.samples) {
    // Clamping comes first so that a sample beyond full scale flattens at the limit instead of
    // wrapping to the opposite sign in 16 bits.
    const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
  }
  return static_cast<bool>(out);
}

}  // namespace sounds
