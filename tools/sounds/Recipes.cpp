// The game's clips. The music is a cheerful eight-bar loop (C G Am F C G F G at 120 beats a
// minute); the effects are short, bright and end well inside a second.
#include <map>

#include "Synth.h"

namespace sounds {
namespace {

constexpr int kRate = 22050;

// In Music the key goes up after 0.18 s, before the decay reaches the sustain, so the release
// fades from about 0.4 of full level, not from 0.15. Hold and release make 0.3 s against a 0.25 s
// step, so neighbouring plucks overlap slightly.
Note Pluck(double start, double seconds, int midi, float gain) {
  Note n;
  n.start = start;
  n.duration = seconds;
  n.frequency = Midi(midi);
  n.gain = gain;
  n.wave = Wave::Triangle;
  n.attack = 0.003;
  n.decay = 0.25;
  n.sustain = 0.15;
  n.release = 0.12;
  n.brightness = 0.6;
  return n;
}

// The decay is as long as the key is held and falls to a sustain of 0, so ring alone sets how long
// the note sounds; the short release only clears the small rest that the attack leaves.
Note Bell(double start, int midi, float gain, double ring = 0.3) {
  Note n;
  n.start = start;
  n.duration = ring;
  n.frequency = Midi(midi);
  n.gain = gain;
  n.wave = Wave::Sine;
  n.attack = 0.002;
  n.decay = ring;
  n.sustain = 0;
  n.release = 0.02;
  return n;
}

Buffer Music() {
  constexpr double beat = 0.5;
  constexpr double bar = 4 * beat;
  // Eight bars of 2 s give 16 s, or 352800 samples. Notes that outlast the last bar wrap onto the
  // first, so the length has to stay a whole number of bars or the loop stumbles at its seam.
  Buffer b(kRate, 8 * bar, true);
  // Chord tones per bar and the bass root.
  const int chords[8][3] = {{60, 64, 67}, {59, 62, 67}, {60, 64, 69}, {60, 65, 69},
                            {60, 64, 67}, {59, 62, 67}, {60, 65, 69}, {59, 62, 67}};
  const int roots[8] = {48, 43, 45, 41, 48, 43, 41, 43};
  const int arp[8] = {0, 1, 2, 1, 0, 1, 2, 1};
  for (int i = 0; i < 8; ++i) {
    const double t0 = i * bar;
    // Eight steps of 0.25 s. Steps 2 and 6 take the top chord tone an octave up: bar 0 plays 60,
    // 64, 79, 64 and then the same four again.
    for (int e = 0; e < 8; ++e) Render(b, Pluck(t0 + e * beat / 2, 0.18, chords[i][arp[e]] + (e == 2 || e == 6 ? 12 : 0), 0.11f));
    // These offsets are seconds within the 2 s bar, not beats. The note at 1.75 jumps an octave to
    // lead into the next bar: 48 becomes 60 in bar 0.
    for (double at : {0.0, 0.75, 1.0, 1.75}) {
      Note bass;
      bass.start = t0 + at;
      bass.duration = 0.2;
      bass.frequency = Midi(roots[i] + (at == 1.75 ? 12 : 0));
      bass.gain = 0.32f;
      bass.wave = Wave::Triangle;
      bass.attack = 0.004;
      bass.decay = 0.12;
      bass.sustain = 0.6;
      bass.release = 0.06;
      Render(b, bass);
    }
    Kick(b, t0, 0.5f);
    Kick(b, t0 + 2 * beat, 0.45f);
    for (double at : {beat, 3 * beat}) Noise(b, t0 + at, 0.16, 0.35f, 22, 6000, 900, 7u + i);
    // Each of the 64 ticks has its own seed, 101 to 164, so the same noise is not heard over and
    // over; the odd steps, between the beats, are quieter.
    for (int e = 0; e < 8; ++e) Noise(b, t0 + e * beat / 2, 0.05, e % 2 ? 0.09f : 0.13f, 70, 10000, 6000, 101u + i * 8 + e);
  }
  // Melody: (bar, beat in bar, beats held, note).
  struct M {
    int bar;
    double at, len;
    int midi;
  };
  const M melody[] = {
      {0, 0, 1, 76},   {0, 1, 1, 79},   {0, 2, .5, 81},  {0, 2.5, .5, 79}, {0, 3, 1, 76},
      {1, 0, 1.5, 74}, {1, 1.5, .5, 76}, {1, 2, 1, 74},  {1, 3, 1, 71},
      {2, 0, 1, 72},   {2, 1, 1, 76},   {2, 2, 1.5, 81}, {2, 3.5, .5, 79},
      {3, 0, 1, 81},   {3, 1, .5, 79},  {3, 1.5, .5, 77}, {3, 2, 1, 76},  {3, 3, 1, 72},
      {4, 0, .5, 76},  {4, .5, .5, 76}, {4, 1, 1, 79},   {4, 2, 1, 84},  {4, 3, 1, 81},
      {5, 0, 1.5, 79}, {5, 1.5, .5, 74}, {5, 2, 1, 76},  {5, 3, 1, 79},
      {6, 0, 1, 81},   {6, 1, 1, 84},   {6, 2, .5, 81},  {6, 2.5, .5, 79}, {6, 3, 1, 77},
      {7, 0, 1, 76},   {7, 1, 1, 74},   {7, 2, 1, 71},   {7, 3, 1, 74},
  };
  for (const M& m : melody) {
    Note n;
    n.start = m.bar * bar + m.at * beat;
    // Holding 85% of the written length lets the level drop before the next note, which keeps the
    // two 76s that open bar 4 apart. A one-beat note is held for 0.425 s of its 0.5 s.
    n.duration = m.len * beat * 0.85;
    n.frequency = Midi(m.midi);
    n.gain = 0.2f;
    n.wave = Wave::Pulse25;
    n.brightness = 0.3;
    n.attack = 0.01;
    n.decay = 0.15;
    n.sustain = 0.6;
    n.release = 0.09;
    n.vibrato = 0.12;
    Render(b, n);
  }
  Finish(b, 0.7f);
  return b;
}

Buffer Gate() {
  Buffer b(kRate, 0.5, false);
  Whoosh(b, 0, 0.3, 0.5f, 700, 4000, 11);
  const int notes[3] = {84, 88, 91};
  for (int i = 0; i < 3; ++i) {
    // The bells start at 0.05, 0.11 and 0.17 s. The last one ends at 0.49 s, just inside the 0.5 s
    // buffer; anything later would be dropped.
    Render(b, Bell(0.05 + i * 0.06, notes[i], 0.4f, 0.3));
    Render(b, Bell(0.05 + i * 0.06, notes[i] + 12, 0.12f, 0.15));
  }
  Finish(b, 0.8f);
  return b;
}

Buffer Kiss() {
  Buffer b(kRate, 0.35, false);
  Noise(b, 0, 0.035, 0.7f, 90, 3500, 400, 23);
  Note mwah;
  mwah.start = 0.03;
  mwah.duration = 0.2;
  mwah.frequency = 650;
  mwah.glideTo = 1250;
  mwah.gain = 0.45f;
  mwah.wave = Wave::Sine;
  mwah.attack = 0.02;
  mwah.decay = 0.1;
  mwah.sustain = 0.5;
  mwah.release = 0.08;
  mwah.vibrato = 0.4;
  mwah.vibratoRate = 9;
  Render(b, mwah);
  // The same note once more as a quiet layer an octave up. Doubling both ends of the glide keeps
  // their ratio, so the two layers rise in step.
  mwah.wave = Wave::Triangle;
  mwah.frequency *= 2;
  mwah.glideTo *= 2;
  mwah.gain = 0.1f;
  Render(b, mwah);
  Finish(b, 0.75f);
  return b;
}

Buffer HeartThrow() {
  Buffer b(kRate, 0.45, false);
  Whoosh(b, 0, 0.38, 0.9f, 350, 2600, 31);
  Note rise;
  rise.start = 0;
  rise.duration = 0.3;
  rise.frequency = 500;
  rise.glideTo = 1100;
  rise.gain = 0.2f;
  rise.attack = 0.03;
  rise.decay = 0.2;
  rise.sustain = 0.3;
  rise.release = 0.05;
  Render(b, rise);
  Render(b, Bell(0.3, 88, 0.25f, 0.12));
  Finish(b, 0.75f);
  return b;
}

Buffer Coin() {
  Buffer b(kRate, 0.45, false);
  Note first;
  first.start = 0;
  first.duration = 0.07;
  first.frequency = Midi(83);
  first.gain = 0.35f;
  first.wave = Wave::Square;
  first.brightness = 0.45;
  first.attack = 0.002;
  first.decay = 0.01;
  first.sustain = 1;
  first.release = 0.005;
  Render(b, first);
  // The copy keeps the gain, wave, brightness and attack. It starts at 0.075 s, just when the
  // first note's hold and release are over.
  Note second = first;
  second.start = 0.075;
  second.duration = 0.33;
  second.frequency = Midi(88);
  second.decay = 0.33;
  second.sustain = 0;
  second.release = 0.02;
  Render(b, second);
  Finish(b, 0.7f);
  return b;
}

Buffer Button() {
  Buffer b(kRate, 0.12, false);
  Noise(b, 0, 0.012, 0.4f, 200, 5000, 1500, 41);
  Note pop;
  pop.start = 0;
  pop.duration = 0.07;
  pop.frequency = 900;
  pop.glideTo = 520;
  pop.gain = 0.6f;
  pop.attack = 0.002;
  pop.decay = 0.07;
  pop.sustain = 0;
  pop.release = 0.02;
  Render(b, pop);
  Finish(b, 0.7f);
  return b;
}

Buffer Win() {
  Buffer b(kRate, 0.95, false);
  const int run[3] = {72, 76, 79};
  for (int i = 0; i < 3; ++i) {
    Note n;
    n.start = i * 0.1;
    n.duration = 0.09;
    n.frequency = Midi(run[i]);
    n.gain = 0.3f;
    n.wave = Wave::Pulse25;
    n.brightness = 0.5;
    n.attack = 0.004;
    n.decay = 0.05;
    n.sustain = 0.7;
    n.release = 0.03;
    Render(b, n);
  }
  // The chord enters at 0.3 s under the tail of the last run note and ends at 0.92 s, so its
  // release has only 0.03 s to spare in the buffer.
  for (int midi : {72, 84, 88, 91}) {
    Note n;
    n.start = 0.3;
    n.duration = 0.42;
    n.frequency = Midi(midi);
    n.gain = midi == 84 ? 0.3f : 0.2f;
    n.wave = midi == 72 ? Wave::Triangle : Wave::Pulse25;
    n.brightness = 0.4;
    n.attack = 0.006;
    n.decay = 0.2;
    n.sustain = 0.55;
    n.release = 0.2;
    n.vibrato = 0.1;
    Render(b, n);
  }
  Noise(b, 0.3, 0.6, 0.2f, 6, 10000, 4000, 53);
  Finish(b, 0.8f);
  return b;
}

Buffer Lose() {
  Buffer b(kRate, 0.95, false);
  const int fall[4] = {67, 66, 65, 64};
  for (int i = 0; i < 4; ++i) {
    Note n;
    n.start = i * 0.2;
    n.duration = i == 3 ? 0.26 : 0.17;
    n.frequency = Midi(fall[i]);
    if (i == 3) n.glideTo = Midi(62);
    n.gain = 0.35f;
    n.wave = Wave::Square;
    n.brightness = 0.25;
    n.attack = 0.008;
    n.decay = 0.08;
    n.sustain = 0.7;
    n.release = 0.06;
    n.vibrato = i == 3 ? 0.35 : 0;
    Render(b, n);
    n.wave = Wave::Triangle;
    // The second layer sits an octave lower; halving the glide target as well keeps the final
    // slide parallel.
    n.frequency /= 2;
    if (n.glideTo > 0) n.glideTo /= 2;
    n.gain = 0.25f;
    Render(b, n);
  }
  Finish(b, 0.75f);
  return b;
}

// Built on the first call and kept. A new clip needs its function and an entry here.
const std::map<std::string, Buffer (*)()>& Recipes() {
  static const std::map<std::string, Buffer (*)()> recipes = {
      {"bgm", Music}, {"gate", Gate}, {"kiss", Kiss}, {"heart_throw", HeartThrow},
      {"coin", Coin}, {"button", Button}, {"win", Win}, {"lose", Lose},
  };
  return recipes;
}

}  // namespace

// An unknown name gives an empty function, which tests false, so check the result before calling
// it. Looking a clip up renders nothing; calling the result does.
std::function<Buffer()> Recipe(const std::string& name) {
  auto it = Recipes().find(name);
  if (it == Recipes().end()) return {};
  return it->second;
}

// The names come in the map's sorted order (bgm, button, coin and so on), not in the order of the
// initialiser.
std::vector<std::string> RecipeNames() {
  std::vector<std::string> names;
  for (const auto& [name, fn] : Recipes()) names.push_back(name);
  return names;
}

}  // namespace sounds
