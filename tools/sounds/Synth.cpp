/*
 * Sounds are built up by adding: each generator turns its start and length into sample counts,
 * computes one value per sample and hands it to Buffer::Add, which decides what happens past the
 * ends. Render shapes an Oscillator wave with Envelope, and Struck is a series of Render calls;
 * Noise and Whoosh filter the random stream of Rng. Echo and Mix work on whole buffers, so an echo
 * covers only what was added before it. Finish belongs last, since later additions would change
 * the peak it sets, and WriteWav then turns the samples into 16-bit values.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace sounds {
namespace {
constexpr double kPi = 3.14159265358979323846;

// The wave as the sum of its harmonics below the band limit (Fourier series, each normalised
// to the naive wave's amplitude).
double Oscillator(Wave wave, double phase, double frequency, int rate) {
  const double p = phase - std::floor(phase);
  const double x = 2 * kPi * p;
  if (wave == Wave::Sine) return std::sin(x);
  const double limit = std::min(0.45 * rate, 9000.0);
  // At a rate of 22050 the limit is 9000 Hz, so a 440 Hz note gets 20 harmonics. Below 150 Hz the
  // cap of 60 applies, and the lower bound of 1 keeps the fundamental of a very high note.
  const int harmonics = std::clamp(static_cast<int>(limit / std::max(frequency, 1.0)), 1, 60);
  double sum = 0;
  for (int k = 1; k <= harmonics; ++k) {
    switch (wave) {
      case Wave::Triangle:
        // Odd harmonics only, with alternating signs: 1, -1/9, 1/25 and so on.
        if (k % 2) sum += (((k - 1) / 2) % 2 ? -1.0 : 1.0) * std::sin(k * x) / (static_cast<double>(k) * k);
        break;
      case Wave::Square:
        if (k % 2) sum += std::sin(k * x) / k;
        break;
      case Wave::Pulse25:
        // Duty 1/4: harmonic k has sin(k pi / 4) / k, centred on the pulse.
        sum += std::sin(k * kPi * 0.25) * std::cos(k * (x - kPi * 0.25)) / k;
        break;
      case Wave::Saw:
        sum += std::sin(k * x) / k;
        break;
      case Wave::Sine:
        break;
    }
  }
  switch (wave) {
    case Wave::Triangle: return sum * 8 / (kPi * kPi);
    case Wave::Square: return sum * 4 / kPi;
    case Wave::Pulse25: return sum * 4 / kPi;  // without the naive wave's offset of -1/2
    // The minus makes the ramp rise, from -1 at phase 0 towards 1 as the phase nears 1.
    case Wave::Saw: return -sum * 2 / kPi;
    case Wave::Sine: break;
  }
  return 0;
}

double HeldLevel(const Note& n, double t) {
  // The strict comparison skips the division when attack is 0; the decay line below does the same
  // for a decay of 0.
  if (t < n.attack) return t / n.attack;
  if (n.ring > 0) return std::exp(-(t - n.attack) / n.ring);
  if (t < n.attack + n.decay) return 1 - (1 - n.sustain) * (t - n.attack) / n.decay;
  return n.sustain;
}

// A key released during the attack fades from the level reached, not from full: held 0.002 s with
// an attack of 0.005 s, the release starts at 0.4.
double Envelope(const Note& n, double t) {
  if (t <= n.duration) return HeldLevel(n, t);
  // The level the note had when the key went up, fading out.
  const double r = (t - n.duration) / n.release;
  return HeldLevel(n, n.duration) * std::max(0.0, 1 - r);
}

struct Rng {
  std::uint32_t state;
  float Next() {
    // Unsigned overflow is the intended modulo 2^32. The low 8 bits, the least random in such a
    // generator, are dropped, and the other 24 map 0 to -1 and 0xffffff to 1.
    state = state * 1664525u + 1013904223u;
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
    // In C++ the remainder takes the sign of the index, so with 100 samples -1 stays -1 here and
    // becomes 99.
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
    // The glide moves by equal ratios, so from 220 to 880 Hz it passes 440 halfway. It spans the
    // release too, and the target is reached only as the sound ends.
    if (n.glideTo > 0) f = n.frequency * std::pow(n.glideTo / n.frequency, std::min(1.0, t / std::max(total, 1e-6)));
    // The depth grows over the first 0.15 s, so the note starts on pitch.
    if (n.vibrato > 0) f *= std::pow(2.0, n.vibrato * std::sin(2 * kPi * n.vibratoRate * t) * std::min(1.0, t / 0.15) / 12.0);
    // Summing the steps keeps the wave continuous while f changes; computing f * t instead would
    // make the phase jump.
    phase += f / out.rate;
    const double raw = Oscillator(n.wave, phase, f, out.rate);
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
    // hp follows what lies below the highpass cutoff, and subtracting it from lp leaves the band
    // between the two.
    hp += hpA * (lp - hp);
    const double band = lp - hp;
    // Ramps of 2 ms at the start and 5 ms at the end keep the burst from clicking, even with no
    // decay.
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
    // Capping the centre at a sixth of the rate keeps f at or below 2 * sin(pi / 6) = 1, where
    // this filter stays stable.
    const double f = 2 * std::sin(kPi * std::min(fc, out.rate / 6.0) / out.rate);
    const double high = rng.Next() - low - q * band;
    band += f * high;
    // Uses the band value just updated; swapping these two steps would change the filter and its
    // stability.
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

void Struck(Buffer& out, double start, double frequency, float gain, std::initializer_list<Partial> partials) {
  for (const Partial& part : partials) {
    // Oscillator returns a sine before applying its band limit, so partials too high for the rate
    // must be dropped here or they would fold back as false tones.
    if (frequency * part.ratio >= 0.45 * out.rate) continue;
    Note n;
    n.start = start;
    n.frequency = frequency * part.ratio;
    n.gain = gain * part.gain;
    n.wave = Wave::Sine;
    n.attack = 0.0015;
    n.ring = part.ring;
    // After four ring times the level is about e^-4, or 2%, and the release fades out that
    // remainder.
    n.duration = part.ring * 4;  // well down by then
    n.release = part.ring;
    Render(out, n);
  }
}

void Echo(Buffer& buffer, double delay, float feedback, float mix) {
  const long n = static_cast<long>(buffer.samples.size());
  const long d = std::lround(delay * buffer.rate);
  // A delay that rounds to no samples would make wet[i] depend on itself.
  if (n == 0 || d <= 0) return;
  const std::vector<float> dry = buffer.samples;
  std::vector<float> wet(static_cast<size_t>(n), 0.0f);
  // wet[i] = dry[i - d] + feedback * wet[i - d]; round a loop a few times so the echoes of its
  // end have settled into its start.
  const int passes = buffer.wrap ? 6 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    for (long i = 0; i < n; ++i) {
      long j = i - d;
      if (j < 0) {
        if (!buffer.wrap) continue;
        // The delay may be longer than the loop: with n = 100, d = 250 and i = 0, j goes from -250
        // to -50 to 50.
        j = ((j % n) + n) % n;
      }
      wet[static_cast<size_t>(i)] = dry[static_cast<size_t>(j)] + feedback * wet[static_cast<size_t>(j)];
    }
  }
  for (long i = 0; i < n; ++i) buffer.samples[static_cast<size_t>(i)] = dry[static_cast<size_t>(i)] + mix * wet[static_cast<size_t>(i)];
}

void Mix(Buffer& a, const Buffer& b, float gain) {
  const size_t n = std::min(a.samples.size(), b.samples.size());
  for (size_t i = 0; i < n; ++i) a.samples[i] += b.samples[i] * gain;
}

void Finish(Buffer& buffer, float peak) {
  float max = 0;
  for (float s : buffer.samples) max = std::max(max, std::fabs(s));
  // A silent buffer has no peak to scale by and is left as it is.
  if (max > 0)
    for (float& s : buffer.samples) s *= peak / max;
  // A fade would put a dip at the point where the loop joins.
  if (buffer.wrap) return;
  const size_t n = buffer.samples.size();
  // Limiting each fade to half the buffer keeps the two from overlapping in very short clips. At
  // 22050 they are 44 and 441 samples.
  const size_t in = std::min<size_t>(n / 2, static_cast<size_t>(buffer.rate * 0.002));
  const size_t outLen = std::min<size_t>(n / 2, static_cast<size_t>(buffer.rate * 0.02));
  for (size_t i = 0; i < in; ++i) buffer.samples[i] *= static_cast<float>(i) / in;
  for (size_t i = 0; i < outLen; ++i) buffer.samples[n - 1 - i] *= static_cast<float>(i) / outLen;
}

bool WriteWav(const std::string& path, const Buffer& buffer) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  // Shifting out the low byte first gives the little-endian order WAV requires, whatever the
  // machine's own order.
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
  // The size counts what follows this field: 4 bytes of WAVE, 24 of the fmt chunk and 8 of the
  // data chunk's head, then the samples.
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
    // Clamping first keeps louder samples from wrapping round in the 16-bit cast. Full scale is
    // 32767 both ways, so 0.5 becomes 16384 and -1 becomes -32767.
    const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
  }
  return static_cast<bool>(out);
}

}  // namespace sounds
