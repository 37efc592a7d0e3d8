// ValueTween<T>: a tween that drives one value through a getter and a setter (what DOTween::To and
// the shortcuts make). Internal to the tween module.
#pragma once

#include <cmath>
#include <functional>

#include "platform/math/MathUtil.h"
#include "platform/tween/TweenCore.h"

namespace engine::detail {

// Plain scaling for types that multiply by a float. e may leave 0..1 when the ease overshoots, and
// the result then runs past the end value.
template <class T>
T TweenLerp(const T& from, const T& change, float e) {
  return from + change * e;
}
inline double TweenLerp(const double& from, const double& change, float e) { return from + change * e; }
inline int TweenLerp(const int& from, const int& change, float e) {
  // Only the scaled change is rounded, halves away from zero: from 10 with change 5 at e 0.5 gives
  // 10 + 3 = 13, and with change -5 gives 10 - 3 = 7.
  return from + static_cast<int>(std::lround(static_cast<double>(change) * e));
}

// change times a whole number of loops (Incremental loops).
template <class T>
T TweenTimes(const T& change, int loops) {
  // The cast is needed for glm vectors, which multiply by their own float scalar type and not by
  // an int.
  return change * static_cast<float>(loops);
}
inline double TweenTimes(const double& change, int loops) { return change * loops; }
inline int TweenTimes(const int& change, int loops) { return change * loops; }

template <class T>
class ValueTween : public TweenCore {
 public:
  ValueTween(std::function<T()> getter, std::function<void(const T&)> setter, T endValue, float duration)
      : getter_(std::move(getter)), setter_(std::move(setter)), given_(endValue), duration_(duration) {}

  void ReleaseFunctions() override {
    TweenCore::ReleaseFunctions();
    getter_ = nullptr;
    setter_ = nullptr;
  }

 protected:
  void Startup() override {
    start_ = getter_ ? getter_() : T{};
    // A relative end is resolved here, against the value read at start-up: start 2 and given 3
    // make end_ 5 and change_ 3.
    end_ = relative ? start_ + given_ : given_;
    change_ = end_ - start_;
  }
  void ApplyLoop(double pos, int loopIndex) override {
    if (!setter_) return;
    const float e = Fraction(pos, loopIndex);
    T from = start_;
    // Each loop begins where the one before it ended: with start 2 and change 3, loop 2 begins at
    // 8 and reaches 11 at e = 1.
    if (loopType == LoopType::Incremental) from = start_ + TweenTimes(change_, loopIndex);
    setter_(TweenLerp(from, change_, e));
  }
  // A negative duration counts as 0.
  float LoopLength() const override { return duration_ > 0 ? duration_ : 0; }

 private:
  std::function<T()> getter_;
  std::function<void(const T&)> setter_;
  T given_{}, start_{}, end_{}, change_{};
  float duration_;
};

// Rotations take the shorter arc; relative end values turn on from the start rotation.
template <>
class ValueTween<Quaternion> : public TweenCore {
 public:
  ValueTween(std::function<Quaternion()> getter, std::function<void(const Quaternion&)> setter, Quaternion endValue,
             float duration)
      : getter_(std::move(getter)), setter_(std::move(setter)), given_(endValue), duration_(duration) {}

  void ReleaseFunctions() override {
    TweenCore::ReleaseFunctions();
    getter_ = nullptr;
    setter_ = nullptr;
  }

 protected:
  void Startup() override {
    start_ = getter_ ? getter_() : Quaternion(1, 0, 0, 0);
    // Multiplying on the right turns about the start rotation's own axes, not the parent's.
    end_ = relative ? start_ * given_ : given_;
  }
  void ApplyLoop(double pos, int loopIndex) override {
    if (!setter_) return;
    // glm's slerp flips one end when needed to take the shorter arc. normalize restores unit
    // length, which its plain mix for nearly equal rotations does not keep.
    setter_(glm::normalize(glm::slerp(start_, end_, Fraction(pos, loopIndex))));
  }
  float LoopLength() const override { return duration_ > 0 ? duration_ : 0; }

 private:
  std::function<Quaternion()> getter_;
  std::function<void(const Quaternion&)> setter_;
  Quaternion given_{1, 0, 0, 0}, start_{1, 0, 0, 0}, end_{1, 0, 0, 0};
  float duration_;
};

}  // namespace engine::detail
