// The game's clips. The music is a bouncy eight-bar loop in C major (C G Am F C G F G at 120
// beats a minute): kick, clap and hats, a walking bass, marimba arpeggios and a square-wave lead
// with an echo and a glockenspiel on its long notes. The effects are short, with fast attacks:
// chimes for what goes well, soft falling tones for what goes badly, wood for a plank.
#include <map>

#include "Synth.h"

namespace sounds {
namespace {

constexpr int kRate = 22050;

// A glockenspiel bar: bright, ringing, its partials well above the note.
void Glock(Buffer& b, double at, int midi, float gain, double ring = 0.5) {
  Struck(b, at, Midi(midi), gain, {{1, 1.0f, ring}, {2.76, 0.35f, ring * 0.4}, {5.4, 0.15f, ring * 0.2}, {8.93, 0.06f, ring * 0.12}});
}

// A marimba bar: round and woody, short.
void Marimba(Buffer& b, double at, int midi, float gain, double ring = 0.22) {
  Struck(b, at, Midi(midi), gain, {{1, 1.0f, ring}, {3.93, 0.22f, ring * 0.3}, {9.9, 0.05f, ring * 0.12}});
}

// A chiptune note: a soft square (or pulse) with a quick attack.
Note Chip(double at, double seconds, int midi, float gain, Wave wave = Wave::Square) {
  Note n;
  n.start = at;
  n.duration = seconds;
  n.frequency = Midi(midi);
  n.gain = gain;
  n.wave = wave;
  n.brightness = 0.45;
  n.attack = 0.004;
  n.decay = 0.06;
  n.sustain = 0.65;
  n.release = 0.04;
  return n;
}

// A clap: three quick bursts of band noise and a short tail.
void Clap(Buffer& b, double at, float gain, std::uint32_t seed) {
  for (int i = 0; i < 3; ++i) Noise(b, at + i * 0.011, 0.012, gain * 0.8f, 60, 5500, 900, seed + i);
  Noise(b, at + 0.033, 0.14, gain, 28, 5000, 1000, seed + 7);
}

Buffer Music() {
  constexpr double beat = 0.5;
  constexpr double bar = 4 * beat;
  Buffer b(kRate, 8 * bar, true);
  // Chord tones per bar and the bass root.
  const int chords[8][3] = {{60, 64, 67}, {59, 62, 67}, {60, 64, 69}, {60, 65, 69},
                            {60, 64, 67}, {59, 62, 67}, {60, 65, 69}, {59, 62, 67}};
  const int roots[8] = {48, 43, 45, 41, 48, 43, 41, 43};
  const int arp[8] = {0, 1, 2, 1, 0, 1, 2, 1};
  for (int i = 0; i < 8; ++i) {
    const double t0 = i * bar;
    // Marimba arpeggio in eighths, the top note lifted an octave on the offbeat of each half bar.
    for (int e = 0; e < 8; ++e)
      Marimba(b, t0 + e * beat / 2, chords[i][arp[e]] + (e == 2 || e == 6 ? 12 : 0), e % 2 ? 0.13f : 0.18f);
    // Bass: root, octave, root, fifth, with a skip before the third beat.
    struct Hit {
      double at;
      int step;
      double len;
    };
    const Hit bass[] = {{0, 0, 0.35}, {1.5, 12, 0.2}, {2, 0, 0.35}, {3, 7, 0.2}, {3.5, 12, 0.2}};
    for (const Hit& h : bass) {
      Note n;
      n.start = t0 + h.at * beat;
      n.duration = h.len;
      n.frequency = Midi(roots[i] + h.step);
      n.gain = 0.26f;
      n.wave = Wave::Triangle;
      n.attack = 0.004;
      n.decay = 0.15;
      n.sustain = 0.55;
      n.release = 0.06;
      Render(b, n);
      n.wave = Wave::Square;  // a little edge so the bass reads on a phone speaker
      n.brightness = 0.1;
      n.gain = 0.12f;
      Render(b, n);
    }
    Kick(b, t0, 0.42f);
    Kick(b, t0 + 2 * beat, 0.38f);
    if (i % 2) Kick(b, t0 + 3.5 * beat, 0.24f);
    Clap(b, t0 + beat, 0.32f, 7u + i * 13);
    Clap(b, t0 + 3 * beat, 0.32f, 300u + i * 13);
    // Hats: offbeats open a little, downbeats closed and quiet.
    for (int e = 0; e < 8; ++e)
      Noise(b, t0 + e * beat / 2, e % 2 ? 0.07 : 0.03, e % 2 ? 0.17f : 0.1f, e % 2 ? 40 : 90, 10000, 6500, 101u + i * 8 + e);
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
  Buffer lead(kRate, b.seconds(), true);
  for (const M& m : melody) {
    const double at = m.bar * bar + m.at * beat;
    Note n = Chip(at, m.len * beat * 0.8, m.midi, 0.19f, Wave::Pulse25);
    n.brightness = 0.35;
    n.vibrato = 0.12;
    n.sustain = 0.55;
    n.release = 0.08;
    Render(lead, n);
    // The long notes chime an octave up.
    if (m.len >= 1) Glock(lead, at, m.midi + 12, 0.09f, 0.4);
  }
  Echo(lead, 0.375, 0.3f, 0.35f);  // a dotted eighth
  Mix(b, lead, 1.0f);
  Finish(b, 0.7f);
  return b;
}

// A gate that adds: a quick rising glockenspiel arpeggio with a breath of air behind it.
Buffer Gate() {
  Buffer b(kRate, 0.55, false);
  Whoosh(b, 0, 0.22, 0.1f, 1500, 6000, 11);
  const int notes[4] = {84, 88, 91, 96};
  for (int i = 0; i < 4; ++i) Glock(b, 0.005 + i * 0.045, notes[i], i == 3 ? 0.5f : 0.38f, i == 3 ? 0.22 : 0.12);
  Finish(b, 0.8f);
  return b;
}

// A gate that takes away: two soft falling notes, a "bwoop", never a buzzer.
Buffer GateLoss() {
  Buffer b(kRate, 0.5, false);
  const int notes[2] = {72, 67};
  for (int i = 0; i < 2; ++i) {
    Note n = Chip(i * 0.11, i ? 0.2 : 0.09, notes[i], 0.4f, Wave::Triangle);
    n.brightness = 1;
    if (i) n.glideTo = Midi(notes[i] - 3);
    n.release = 0.12;
    Render(b, n);
    n.wave = Wave::Square;
    n.brightness = 0.12;
    n.gain = 0.14f;
    Render(b, n);
  }
  Finish(b, 0.75f);
  return b;
}

Buffer Kiss() {
  Buffer b(kRate, 0.45, false);
  Noise(b, 0, 0.035, 0.7f, 90, 3500, 400, 23);
  Note mwah;
  mwah.start = 0.03;
  mwah.duration = 0.18;
  mwah.frequency = 650;
  mwah.glideTo = 1250;
  mwah.gain = 0.45f;
  mwah.wave = Wave::Sine;
  mwah.attack = 0.015;
  mwah.decay = 0.1;
  mwah.sustain = 0.5;
  mwah.release = 0.08;
  mwah.vibrato = 0.4;
  mwah.vibratoRate = 9;
  Render(b, mwah);
  mwah.wave = Wave::Triangle;
  mwah.frequency *= 2;
  mwah.glideTo *= 2;
  mwah.gain = 0.1f;
  Render(b, mwah);
  Glock(b, 0.2, 100, 0.18f, 0.12);  // a twinkle as the hearts fly
  Finish(b, 0.75f);
  return b;
}

// A heart thrown: a short rising swish (a duel throws several a second, so it stays light).
Buffer HeartThrow() {
  Buffer b(kRate, 0.25, false);
  Whoosh(b, 0, 0.2, 0.9f, 600, 3200, 31);
  Note rise;
  rise.start = 0;
  rise.duration = 0.12;
  rise.frequency = 700;
  rise.glideTo = 1500;
  rise.gain = 0.2f;
  rise.attack = 0.01;
  rise.decay = 0.1;
  rise.sustain = 0.3;
  rise.release = 0.05;
  Render(b, rise);
  Finish(b, 0.7f);
  return b;
}

// A heart landing: a round bubble pop.
Buffer HeartLand() {
  Buffer b(kRate, 0.25, false);
  Note pop;
  pop.start = 0;
  pop.duration = 0.05;
  pop.frequency = 1100;
  pop.glideTo = 380;
  pop.gain = 0.6f;
  pop.attack = 0.002;
  pop.decay = 0.05;
  pop.sustain = 0.4;
  pop.release = 0.04;
  Render(b, pop);
  Noise(b, 0, 0.01, 0.3f, 200, 4000, 800, 61);
  Marimba(b, 0.03, 79, 0.25f, 0.08);
  Finish(b, 0.7f);
  return b;
}

// A duel won: a bright little fanfare and a chord of chimes.
Buffer DuelWin() {
  Buffer b(kRate, 0.85, false);
  const int run[3] = {67, 72, 76};
  for (int i = 0; i < 3; ++i) Render(b, Chip(i * 0.075, 0.06, run[i], 0.3f, Wave::Pulse25));
  Note top = Chip(0.225, 0.3, 79, 0.3f, Wave::Pulse25);
  top.vibrato = 0.15;
  top.release = 0.15;
  Render(b, top);
  for (int midi : {84, 88, 91}) Glock(b, 0.225, midi, 0.22f, 0.35);
  Noise(b, 0.225, 0.5, 0.06f, 7, 10000, 5000, 71);
  Finish(b, 0.8f);
  return b;
}

// A duel lost: a slide whistle falling away and a soft bump (it comes with the loss's own tune,
// so it stays short and out of its way).
Buffer DuelLose() {
  Buffer b(kRate, 0.45, false);
  Note slide;
  slide.start = 0;
  slide.duration = 0.3;
  slide.frequency = 1400;
  slide.glideTo = 330;
  slide.gain = 0.4f;
  slide.wave = Wave::Sine;
  slide.attack = 0.01;
  slide.decay = 0.3;
  slide.sustain = 0.6;
  slide.release = 0.06;
  slide.vibrato = 0.25;
  slide.vibratoRate = 11;
  Render(b, slide);
  Kick(b, 0.3, 0.5f);
  Noise(b, 0.3, 0.06, 0.15f, 60, 1500, 200, 91);
  Finish(b, 0.75f);
  return b;
}

// A follower lies down over a gap: two knocks of wood.
Buffer Plank() {
  Buffer b(kRate, 0.3, false);
  for (int i = 0; i < 2; ++i) {
    const double at = i * 0.075;
    Noise(b, at, 0.02, 0.5f, 150, 2800, 600, 81 + i);
    Struck(b, at, Midi(i ? 62 : 57), i ? 0.5f : 0.6f, {{1, 1.0f, 0.05}, {2.6, 0.4f, 0.025}, {4.1, 0.2f, 0.015}});
  }
  Finish(b, 0.75f);
  return b;
}

// A follower becomes a step: a springy two-note hop up.
Buffer Step() {
  Buffer b(kRate, 0.3, false);
  Note hop;
  hop.start = 0;
  hop.duration = 0.07;
  hop.frequency = 320;
  hop.glideTo = 760;
  hop.gain = 0.35f;
  hop.attack = 0.003;
  hop.decay = 0.07;
  hop.sustain = 0.3;
  hop.release = 0.03;
  Render(b, hop);
  Marimba(b, 0.0, 72, 0.45f, 0.09);
  Marimba(b, 0.06, 79, 0.5f, 0.12);
  Finish(b, 0.75f);
  return b;
}

// A character joins her: a happy "ding-ding" upward.
Buffer Follow() {
  Buffer b(kRate, 0.5, false);
  Glock(b, 0, 88, 0.4f, 0.2);
  Glock(b, 0.08, 93, 0.5f, 0.3);
  Marimba(b, 0.08, 69, 0.2f, 0.15);
  Finish(b, 0.75f);
  return b;
}

Buffer Coin() {
  Buffer b(kRate, 0.45, false);
  Note first = Chip(0, 0.07, 83, 0.3f);
  first.decay = 0.01;
  first.sustain = 1;
  first.release = 0.005;
  Render(b, first);
  Note second = first;
  second.start = 0.075;
  second.duration = 0.33;
  second.frequency = Midi(88);
  second.decay = 0.33;
  second.sustain = 0;
  second.release = 0.02;
  Render(b, second);
  Glock(b, 0.075, 100, 0.12f, 0.15);  // the shine on it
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

// The level won: a run up to a held major chord, chimes sparkling over it.
Buffer Win() {
  Buffer b(kRate, 1.6, false);
  const int run[4] = {67, 72, 76, 79};
  for (int i = 0; i < 4; ++i) Render(b, Chip(i * 0.09, 0.08, run[i], 0.28f, Wave::Pulse25));
  for (int midi : {72, 76, 79, 84}) {
    Note n = Chip(0.36, 0.6, midi, midi == 84 ? 0.26f : 0.16f, midi == 72 ? Wave::Triangle : Wave::Pulse25);
    n.brightness = 0.4;
    n.decay = 0.3;
    n.sustain = 0.5;
    n.release = 0.45;
    n.vibrato = 0.1;
    Render(b, n);
  }
  const int sparkle[5] = {84, 88, 91, 96, 100};
  for (int i = 0; i < 5; ++i) Glock(b, 0.36 + i * 0.06, sparkle[i], 0.16f, 0.35);
  Kick(b, 0.36, 0.3f);
  Noise(b, 0.36, 1.0, 0.1f, 4, 10000, 4000, 53);
  Finish(b, 0.8f);
  return b;
}

Buffer Lose() {
  Buffer b(kRate, 1.0, false);
  const int fall[4] = {67, 66, 65, 64};
  for (int i = 0; i < 4; ++i) {
    Note n = Chip(i * 0.2, i == 3 ? 0.3 : 0.16, fall[i], 0.35f);
    if (i == 3) n.glideTo = Midi(62);
    n.brightness = 0.22;
    n.attack = 0.008;
    n.decay = 0.08;
    n.sustain = 0.7;
    n.release = 0.08;
    n.vibrato = i == 3 ? 0.35 : 0;
    Render(b, n);
    n.wave = Wave::Triangle;
    n.brightness = 1;
    n.frequency /= 2;
    if (n.glideTo > 0) n.glideTo /= 2;
    n.gain = 0.3f;
    Render(b, n);
  }
  Finish(b, 0.75f);
  return b;
}

const std::map<std::string, Buffer (*)()>& Recipes() {
  static const std::map<std::string, Buffer (*)()> recipes = {
      {"bgm", Music},         {"gate", Gate},           {"gate_loss", GateLoss}, {"kiss", Kiss},
      {"heart_throw", HeartThrow}, {"heart_land", HeartLand}, {"duel_win", DuelWin}, {"duel_lose", DuelLose},
      {"plank", Plank},       {"step", Step},           {"follow", Follow},      {"coin", Coin},
      {"button", Button},     {"win", Win},             {"lose", Lose},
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
