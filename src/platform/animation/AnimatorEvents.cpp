#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/animation/AnimatorInternal.h"
#include "platform/log/Log.h"
#include "platform/object/GameObject.h"

// The animator's clip events: those crossed by an advance, fired on its object's components.
namespace engine {

// Calls OnAnimationEvent on the enabled components of the animator's object. False when the
// animator went away meanwhile.
bool Animator::Impl::Dispatch(const AnimationEvent& e, const ObjectRef<Animator>& alive) {
  // An object on its way out (destroyed by an earlier receiver) takes no more events.
  if (self.IsDestroying()) return true;
  const auto& components = self.gameObject().components();
  // Receivers may add or destroy components: take their ids first.
  std::array<int, 32> fixedIds;
  std::vector<int> moreIds;
  int* ids = fixedIds.data();
  const size_t n = components.size();
  if (n > fixedIds.size()) {
    moreIds.resize(n);
    ids = moreIds.data();
  }
  for (size_t i = 0; i < n; ++i) ids[i] = components[i]->GetInstanceID();
  bool taken = false;
  for (size_t i = 0; i < n; ++i) {
    auto* c = dynamic_cast<Component*>(Object::FindById(ids[i]));
    if (!c || !c->enabled() || c->IsDestroying()) continue;
    if (c->OnAnimationEvent(e)) taken = true;
    if (!alive.Get()) return false;
  }
  if (!taken && e.messageOptions == SendMessageOptions::RequireReceiver)
    Log::Error("AnimationEvent '" + e.functionName + "' on animator '" + ObjectName() + "' has no receiver");
  return true;
}

// Fires the events of state whose time in the state lies in (from, to], or [from, to] for a
// state that has just started. False when the animator went away or its state was replaced.
bool Animator::Impl::FireWindow(int state, double from, double to, bool includeFrom, float weight, const ObjectRef<Animator>& alive) {
  if (bindings[state].events.empty()) return true;
  const double length = bindings[state].length;
  if (length <= 0) return true;
  const bool loop = bindings[state].loop;
  long long kFirst = loop ? static_cast<long long>(std::floor(from / length)) : 0;
  const long long kLast = loop ? static_cast<long long>(std::floor(to / length)) : 0;
  if (kLast - kFirst > 64) {  // a huge step over a tiny loop: the last cycles are enough
    kFirst = kLast - 64;
    includeFrom = false;
  }
  const int playGen = playGeneration;
  for (long long k = kFirst; k <= kLast; ++k) {
    const double base = static_cast<double>(k) * length;
    for (size_t i = 0; i < bindings[state].events.size(); ++i) {
      const float et = bindings[state].events[i].time;
      if (et < 0 || et > length) continue;
      const double at = base + et;
      if (at > to) break;
      if (at < from || (at == from && !includeFrom)) continue;
      if (fired.size() <= static_cast<size_t>(depth)) fired.emplace_back();
      AnimationEvent& record = fired[depth];
      record = bindings[state].events[i];
      record.animatorClipInfo.clip = bindings[state].clip;
      record.animatorClipInfo.weight = weight;
      Playing p;
      p.state = state;
      p.time = at;
      record.animatorStateInfo = StateInfo(p);
      const int bindGen = bindGeneration;
      ++depth;
      const bool ok = Dispatch(record, alive);
      if (!ok) return false;
      --depth;
      if (playGeneration != playGen || !bound) return false;
      if (bindGeneration != bindGen) {
        // Rebound by a receiver: go on with the new list after this event's time.
        const auto& list = bindings[state].events;
        auto it = std::upper_bound(list.begin(), list.end(), et, [](float t, const AnimationEvent& ev) { return t < ev.time; });
        i = static_cast<size_t>(it - list.begin());
        if (i == 0) continue;
        --i;
      }
    }
  }
  return true;
}
}  // namespace engine
