/*
 * Every draw, float or integer, advances one shared Mersenne Twister, so an added or dropped call
 * shifts all results after it.
 */
#include "platform/math/Random.h"

#include <random>

namespace engine {
namespace {
constexpr std::uint32_t kDefaultSeed = 12345u;

std::mt19937& Generator() {
  static std::mt19937 generator(kDefaultSeed);
  return generator;
}
}  // namespace

void Random::InitState(std::uint32_t seed) { Generator().seed(seed); }

void Random::Reset() { Generator().seed(kDefaultSeed); }

float Random::value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(Generator()); }

float Random::Range(float min, float max) {
  if (max < min) return min;
  return min + (max - min) * value();
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // The distribution includes both ends, hence max - 1: Range(0, 3) gives 0, 1 or 2.
  return std::uniform_int_distribution<int>(min, max - 1)(Generator());
}

}  // namespace engine
