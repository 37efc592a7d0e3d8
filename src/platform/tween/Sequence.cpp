#include "platform/tween/Sequence.h"

#include <algorithm>
#include <vector>

#include "platform/log/Log.h"
#include "platform/tween/DOTween.h"
#include "platform/tween/TweenCore.h"

namespace engine {
namespace detail {
namespace {

// The timeline of a sequence: parts (tweens or callbacks) at their start times, in time order and,
// at equal times, in the order added.
class SequenceCore : public TweenCore {
 public:
  struct Part {
    double at = 0;
    std::shared_ptr<TweenCore> tween;
    TweenCallback callback;
  };

  SequenceCore() { ease = Ease::Linear; }

  void Add(Part part) {
    auto pos = std::upper_bound(parts.begin(), parts.end(), part.at,
                                [](double at, const Part& p) { return at < p.at; });
    const double end = part.at + (part.tween ? part.tween->FullDuration() : 0.0);
    parts.insert(pos, std::move(part));
    length = std::max(length, end);
  }
  void Shift(double by) {
    for (Part& p : parts) p.at += by;
    length += by;
  }

  void Rewind() override {
    for (auto it = parts.rbegin(); it != parts.rend(); ++it)
      if (it->tween && it->tween->active && it->tween->started) it->tween->Rewind();
    prevPos = -1;
    lastLoop = 0;
    completedLoops = 0;
    complete = false;
    lastGoto = -1;
  }

  void ReleaseFunctions() override {
    TweenCore::ReleaseFunctions();
    for (Part& p : parts) {
      p.callback = nullptr;
      if (p.tween) {
        p.tween->active = false;
        p.tween->ReleaseFunctions();
      }
    }
    parts.clear();
  }

  std::vector<Part> parts;
  double length = 0;
  double lastInsertAt = 0;

 protected:
  float LoopLength() const override { return static_cast<float>(length); }

  void ApplyLoop(double pos, int loopIndex) override {
    if (loopIndex > lastLoop && loopType != LoopType::Yoyo) {
      // A new loop from the start: wind the parts back, last first, so each shows its start value.
      for (auto it = parts.rbegin(); it != parts.rend(); ++it)
        if (it->tween && it->tween->active && it->tween->started) it->tween->Rewind();
      prevPos = -1;
    }
    lastLoop = loopIndex;
    // The play head; kept in double when not eased, so parts start and end on exact times.
    double p = 0;
    if (length > 0) {
      const bool backwards = loopType == LoopType::Yoyo && loopIndex % 2 == 1;
      // A loop's end is the timeline's end exactly: the loop length handed out is only its float
      // rounding, which may fall short of a callback appended last.
      const double at = pos >= static_cast<double>(LoopLength()) ? length : pos;
      p = EffectiveEase() == Ease::Linear ? (backwards ? length - at : at) : Fraction(pos, loopIndex) * length;
    }
    // Index loop: a callback may add nothing (the sequence is locked) but may kill it.
    for (size_t i = 0; i < parts.size(); ++i) {
      Part& part = parts[i];
      if (!part.tween) {
        // Callbacks fire going forwards only, once each time the play head passes them.
        if (part.callback && prevPos < part.at && part.at <= p) {
          part.callback();
          if (!active) return;
        }
        continue;
      }
      TweenCore& child = *part.tween;
      if (!child.active) continue;
      double local = p - part.at;
      if (local < 0 && !child.started) continue;
      if (!child.TargetAlive()) {
        child.KillNow(true);
        continue;
      }
      local = std::clamp(local, 0.0, child.FullDuration());
      if (local == child.lastGoto) continue;
      child.Goto(local);
      if (!active) return;
    }
    prevPos = p;
  }

 private:
  double prevPos = -1;
  int lastLoop = 0;
};

SequenceCore* AsSequence(const std::shared_ptr<TweenCore>& core) { return dynamic_cast<SequenceCore*>(core.get()); }

// Whether part may join seq; says why not in the log.
bool CanAdopt(SequenceCore& seq, const Tween& part) {
  const auto& c = part.core();
  if (!c) {
    Log::Warning("Sequence: an empty tween cannot be added");
    return false;
  }
  if (c.get() == &seq || !c->active || c->inSequence || c->locked) {
    Log::Warning("Sequence: a tween that is killed, already playing or already in a sequence cannot be added");
    return false;
  }
  return true;
}

}  // namespace
}  // namespace detail

namespace {
// The sequence behind a handle, if it can still be built.
detail::SequenceCore* Building(const Sequence& s) {
  auto* seq = detail::AsSequence(s.core());
  if (!seq || !seq->active) return nullptr;
  if (seq->locked) {
    Log::Warning("Sequence: parts must be added before the sequence starts playing");
    return nullptr;
  }
  return seq;
}

void Adopt(const Tween& t) {
  auto& c = t.core();
  // Endless parts would make the timeline endless; they play one loop.
  if (c->loops < 0) c->loops = 1;
  detail::AdoptIntoSequence(c);
}
}  // namespace

Sequence& Sequence::Append(const Tween& tween) {
  if (auto* seq = Building(*this); seq && detail::CanAdopt(*seq, tween)) {
    Adopt(tween);
    seq->lastInsertAt = seq->length;
    seq->Add({seq->length, tween.core(), nullptr});
  }
  return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
  if (auto* seq = Building(*this); seq && detail::CanAdopt(*seq, tween)) {
    Adopt(tween);
    seq->Add({seq->lastInsertAt, tween.core(), nullptr});
  }
  return *this;
}

Sequence& Sequence::Insert(float atPosition, const Tween& tween) {
  if (auto* seq = Building(*this); seq && detail::CanAdopt(*seq, tween)) {
    Adopt(tween);
    seq->lastInsertAt = std::max(atPosition, 0.0f);
    seq->Add({seq->lastInsertAt, tween.core(), nullptr});
  }
  return *this;
}

Sequence& Sequence::Prepend(const Tween& tween) {
  if (auto* seq = Building(*this); seq && detail::CanAdopt(*seq, tween)) {
    Adopt(tween);
    seq->Shift(tween.core()->FullDuration());
    seq->lastInsertAt = 0;
    seq->Add({0, tween.core(), nullptr});
  }
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (auto* seq = Building(*this)) seq->length += std::max(seconds, 0.0f);
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (auto* seq = Building(*this)) seq->Shift(std::max(seconds, 0.0f));
  return *this;
}

Sequence& Sequence::AppendCallback(TweenCallback callback) {
  if (auto* seq = Building(*this)) seq->Add({seq->length, nullptr, std::move(callback)});
  return *this;
}

Sequence& Sequence::InsertCallback(float atPosition, TweenCallback callback) {
  if (auto* seq = Building(*this)) seq->Add({std::max(atPosition, 0.0f), nullptr, std::move(callback)});
  return *this;
}

engine::Sequence DOTween::Sequence() {
  auto core = std::make_shared<detail::SequenceCore>();
  detail::RegisterTween(core);
  return engine::Sequence(core);
}

}  // namespace engine
