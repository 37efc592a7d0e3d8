// Synth: the small synthesiser behind the game's sounds. Everything is rendered from code into
// float buffers (-1..1) at one sample rate; a buffer can wrap around, so a loop's tails fall
// into its own start and the loop joins without a click. The oscillators are band-limited (a sum
// of the wave's harmonics below the Nyquist frequency), so high notes ring clean instead of
// folding back as the whistles of a naive square wave.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace sounds {

struct Buffer {
  int rate = 22050;
  bool wrap = false;  // notes past the end continue at the start (loops)
  std::vector<float> samples;

  Buffer(int rate, double seconds, bool wrap);
  double seconds() const { return static_cast<double>(samples.size()) / rate; }
  void Add(long index, float value);
};

enum class Wave { Sine, Triangle, Square, Pulse25, Saw };

struct Note {
  double start = 0;     // seconds
  double duration = 0;  // seconds the key is held
  double frequency = 440;
  float gain = 0.5f;
  Wave wave = Wave::Sine;
  double attack = 0.005, decay = 0.1, sustain = 0.7, release = 0.05;
  double ring = 0;         // > 0: after the attack the level dies away exponentially (1/e after
                           // ring seconds), as a struck bar or a plucked string; decay and sustain
                           // are then unused
  double glideTo = 0;      // Hz reached at the end of the note; 0 keeps the pitch
  double vibrato = 0;      // depth in semitones
  double vibratoRate = 5.5;
  double brightness = 1;   // 1 raw wave; towards 0 a one-pole low-pass softens it
};

// Semitones from A4 (MIDI numbering: 69 is A4).
double Midi(int note);

void Render(Buffer& out, const Note& note);
// Filtered noise: a burst with an exponential decay (drums, whooshes, smacks).
void Noise(Buffer& out, double start, double duration, float gain, double decayPerSecond, double lowpass,
           double highpass, std::uint32_t seed);
// Noise swept through a resonant band from one centre frequency to another.
void Whoosh(Buffer& out, double start, double duration, float gain, double fromHz, double toHz, std::uint32_t seed);
// A kick drum: a sine falling from 150 Hz to 45 Hz.
void Kick(Buffer& out, double start, float gain);
// A struck bar: sine partials at the given ratios of frequency, each with its own gain and
// ring time (a glockenspiel, a marimba, a bell).
struct Partial {
  double ratio;
  float gain;
  double ring;
};
void Struck(Buffer& out, double start, double frequency, float gain, std::initializer_list<Partial> partials);
// Feedback echo in place: every delay seconds the sound comes back, feedback times as loud,
// mixed in at mix. A wrapping buffer's echoes run on round its start.
void Echo(Buffer& buffer, double delay, float feedback, float mix);
// Adds b into a (same rate and length) times gain.
void Mix(Buffer& a, const Buffer& b, float gain);

// Scales to the given peak and fades the ends of one-shots so they start and stop silently.
void Finish(Buffer& buffer, float peak);

// 16-bit PCM mono WAV. False when the file cannot be written.
bool WriteWav(const std::string& path, const Buffer& buffer);

// The recipes by clip name; empty when there is none for the name.
std::function<Buffer()> Recipe(const std::string& name);
std::vector<std::string> RecipeNames();

}  // namespace sounds
