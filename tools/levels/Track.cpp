#include "Track.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace cw::levels {

namespace {

constexpr double kBefore = 8.0;        // straight this far before a gap and beyond it
constexpr double kStepBefore = 14.0;   // straight before a step (her trigger lies 11 before it)
constexpr double kStepAfter = 6.0;
constexpr double kFinishBefore = 10.0;
constexpr double kBendFade = 12.0;     // a bend eases in and out over this length
constexpr double kPeakStep = 0.25;     // where a bend's widest sway is looked for

double Smooth(double t) {
  t = std::clamp(t, 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

double Bump(double z, double from, double to, double height) {
  if (z <= from || z >= to) return 0.0;
  const double s = std::sin(std::numbers::pi * (z - from) / (to - from));
  return height * s * s;
}

// The road's winding: two slow waves.
double Wave(double z) { return 0.45 * std::sin(z / 21.0) + 0.25 * std::sin(z / 9.0 + 1.0); }

}  // namespace

Track::Stretch Track::StraightAround(const Crossing& c) {
  if (c.kind == CrossingKind::Gap) return {c.z - kBefore, c.z + c.length + kBefore};
  return {c.z - kStepBefore, c.z + kStepAfter};
}

std::vector<Track::Stretch> Track::Straights() const {
  constexpr double kFar = std::numeric_limits<double>::infinity();
  std::vector<Stretch> out{{-kFar, kStartStraight}};
  for (const Crossing& c : crossings) out.push_back(StraightAround(c));
  out.push_back({finish - kFinishBefore, kFar});
  return out;
}

double Track::CentreX(double z) const {
  for (const Bend& b : bends) {
    if (z <= b.from || z >= b.to) continue;
    for (const Stretch& s : Straights())
      if (z >= s.from && z <= s.to) return 0.0;
    auto shape = [&b](double at) { return Wave(at) * Smooth(std::min(at - b.from, b.to - at) / kBendFade); };
    // Scaled so that the bend's widest sway is its own: a short bend sways as far as a long one.
    double peak = 0;
    for (double at = b.from; at <= b.to; at += kPeakStep) peak = std::max(peak, std::fabs(shape(at)));
    if (peak <= 0) return 0.0;
    const double limit = std::fabs(b.sway);
    return std::clamp(b.sway * shape(z) / peak, -limit, limit);
  }
  return 0.0;
}

int Track::StepsAt(double z) const {
  return static_cast<int>(std::count_if(crossings.begin(), crossings.end(),
                                        [z](const Crossing& c) { return c.kind == CrossingKind::High && z >= c.z; }));
}

double Track::Top(double z, int steps) const {
  double y = steps * kStepHeight;
  for (const Hill& h : hills) y += Bump(z, h.from, h.to, h.height);
  return y;
}

}  // namespace cw::levels
