// Random: the game's random numbers, from one seeded generator so that a run with the same seed
// and input repeats exactly.
#pragma once

#include <cstdint>

namespace engine {

class Random {
 public:
  static void InitState(std::uint32_t seed);
  // Back to the seed a fresh process starts with.
  static void Reset();
  // Uniform in [min, max] for floats.
  static float Range(float min, float max);
  // Uniform in [min, max) for integers; min when the range is empty.
  static int Range(int min, int max);
  static float value();
};

}  // namespace engine
