#include "app/AutoPlanner.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "rules/Crossing.h"
#include "rules/Duel.h"
#include "rules/Finish.h"

namespace cw {

namespace {

struct Interval {
  float lo, hi;
};

// The part of [lo, hi] outside every blocked interval.
std::vector<Interval> Subtract(Interval lane, const std::vector<Interval>& blocked) {
  // Each blocked interval can split a free one in two: [-3, 3] without [-1, 1] leaves [-3, -1] and
  // [1, 3].
  std::vector<Interval> free{lane};
  for (const Interval& b : blocked) {
    std::vector<Interval> next;
    for (const Interval& f : free) {
      // Intervals that only share an end point do not overlap, so the free one is kept whole.
      if (b.hi <= f.lo || b.lo >= f.hi) {
        next.push_back(f);
        continue;
      }
      if (b.lo > f.lo) next.push_back({f.lo, b.lo});
      if (b.hi < f.hi) next.push_back({b.hi, f.hi});
    }
    free = std::move(next);
  }
  return free;
}

// The point of the free intervals nearest to want, kept a little inside so that rounding in
// the steering does not brush a neighbour.
bool Nearest(const std::vector<Interval>& free, float want, float& out) {
  bool found = false;
  float best = 0, bestDist = 0;
  for (const Interval& f : free) {
    // Half the width caps the margin, so a narrow gap yields its middle: [1, 1.3] gives 1.15
    // whatever is wanted.
    const float margin = std::min(0.25f, (f.hi - f.lo) / 2);
    const float p = std::clamp(want, f.lo + margin, f.hi - margin);
    const float d = std::abs(p - want);
    if (!found || d < bestDist) {
      found = true;
      best = p;
      bestDist = d;
    }
  }
  out = best;
  return found;
}

// What a run of rows is worth from a state: winning first, then the payout, then the hearts
// and followers kept (a margin for what the reckoning gets wrong).
struct Value {
  bool wins = false;
  long long payout = 0;
  int multiplier = 0;
  AutoPlanner::State end;
  // Tuples compare from left to right, so a winning run beats a losing one whatever the later
  // fields hold.
  auto Key() const { return std::make_tuple(wins, payout, end.hearts, end.followers); }
};

}  // namespace

int AutoPlanner::FinishMultiplier(const Item& finish, int followers) {
  // A finish with a stair has a multiplier under each of its steps.
  const rules::Finish::Stand stand = rules::Finish::Where(followers, finish.stairCount, !finish.stairMultipliers.empty());
  switch (stand.stop) {
    case rules::Finish::Stop::Floor: return finish.noFollowerMultiplier;
    case rules::Finish::Stop::Top: return finish.maxMultiplier;
    case rules::Finish::Stop::Step: break;
  }
  const auto step = static_cast<size_t>(stand.step);
  return step < finish.stairMultipliers.size() ? finish.stairMultipliers[step] : 1;
}

bool AutoPlanner::Apply(const Item& item, State& s) const {
  auto kiss = [&] {
    s.hearts -= rules::Duel::kKissCost;
    if (s.hearts <= 0) return false;
    ++s.followers;
    return true;
  };
  auto duel = [&] {
    s.hearts -= rules::Duel::Cost(item.npcHearts);
    if (s.hearts <= 0) return false;
    s.followers += item.companions;
    return true;
  };
  switch (item.kind) {
    case Kind::Gate:
      s.hearts = item.gate ? item.gate(s.hearts) : s.hearts;
      return s.hearts > 0;
    case Kind::Man:
      return kiss();
    case Kind::Couple:
      return item.npcHearts <= 0 ? kiss() : duel();
    case Kind::Rival:
      return duel();
    case Kind::BrokenRoad: {
      const int takes = rules::Crossing::BrokenRoadTakes(item.npcCount);
      if (s.followers < takes) return false;
      s.followers -= takes;
      return true;
    }
    case Kind::HighRoad: {
      const int takes = rules::Crossing::HighRoadTakes(item.npcCount);
      if (s.followers < takes) return false;
      s.followers -= takes;
      return true;
    }
    case Kind::Finish:
      return s.hearts > 0;
  }
  return false;
}

std::vector<std::vector<const AutoPlanner::Item*>> AutoPlanner::Rows(const std::vector<Item>& ahead, float apart) {
  std::vector<const Item*> sorted;
  for (const Item& item : ahead) sorted.push_back(&item);
  std::stable_sort(sorted.begin(), sorted.end(), [](const Item* a, const Item* b) { return a->minZ < b->minZ; });
  std::vector<std::vector<const Item*>> rows;
  float rowEnd = 0;
  for (const Item* item : sorted) {
    if (rows.empty() || item->minZ > rowEnd + apart) {
      rows.push_back({item});
      rowEnd = item->maxZ;
    } else {
      rows.back().push_back(item);
      rowEnd = std::max(rowEnd, item->maxZ);
    }
  }
  return rows;
}

std::vector<AutoPlanner::Choice> AutoPlanner::Options(const std::vector<const Item*>& row, const Lane& lane) {
  const float r = lane.bodyRadius;
  auto reach = [&](const Item* item) { return Interval{item->minX - r, item->maxX + r}; };
  std::vector<Choice> options;
  const Interval laneX{lane.minX, lane.maxX};
  for (const Item* item : row) {
    std::vector<Interval> others;
    for (const Item* other : row)
      if (other != item) others.push_back(reach(other));
    const Interval mine = reach(item);
    const Interval within{std::max(laneX.lo, mine.lo), std::min(laneX.hi, mine.hi)};
    if (within.lo >= within.hi) continue;
    Choice c;
    // Aim at its middle: she is then well inside it, whichever way she drifts.
    if (!Nearest(Subtract(within, others), (item->minX + item->maxX) / 2, c.x)) continue;
    c.ids = {item->id};
    options.push_back(c);
  }
  std::vector<Interval> all;
  for (const Item* item : row) all.push_back(reach(item));
  Choice by;
  if (Nearest(Subtract(laneX, all), (lane.minX + lane.maxX) / 2, by.x)) options.push_back(by);
  // Where the reaches overlap across the road, one place touches several at once: each stretch
  // of the lane between two reach edges touches the same set throughout.
  std::vector<float> edges{laneX.lo, laneX.hi};
  for (const Interval& i : all)
    for (float e : {i.lo, i.hi})
      if (e > laneX.lo && e < laneX.hi) edges.push_back(e);
  std::sort(edges.begin(), edges.end());
  std::vector<std::vector<int>> seen;
  for (const Choice& c : options) seen.push_back(c.ids);
  for (size_t e = 0; e + 1 < edges.size(); ++e) {
    const float lo = edges[e], hi = edges[e + 1];
    if (hi - lo < 0.02f) continue;  // too narrow to aim at
    Choice c;
    for (const Item* item : row) {
      const Interval i = reach(item);
      if (i.lo <= lo && i.hi >= hi) c.ids.push_back(item->id);
    }
    if (c.ids.size() < 2 || std::find(seen.begin(), seen.end(), c.ids) != seen.end()) continue;
    // Two met in one frame or so take effect in an order the physics chooses: not a place to aim.
    std::vector<float> starts;
    for (const Item* item : row)
      if (std::find(c.ids.begin(), c.ids.end(), item->id) != c.ids.end()) starts.push_back(item->minZ);
    std::sort(starts.begin(), starts.end());
    bool ordered = true;
    for (size_t k = 1; k < starts.size(); ++k) ordered = ordered && starts[k] - starts[k - 1] >= kSameMoment;
    if (!ordered) continue;
    seen.push_back(c.ids);
    c.x = (lo + hi) / 2;
    options.push_back(c);
  }
  if (options.empty()) {
    Choice every;
    every.x = (lane.minX + lane.maxX) / 2;
    for (const Item* item : row) every.ids.push_back(item->id);
    options.push_back(every);
  }
  return options;
}

AutoPlanner::Plan AutoPlanner::PlanFrom(State start, const std::vector<Item>& ahead, const Lane& lane) const {
  const auto rows = Rows(ahead, RowApart(lane));
  std::vector<std::vector<Choice>> options;
  std::map<int, const Item*> byId;
  for (const Item& item : ahead) byId[item.id] = &item;
  for (const auto& row : rows) options.push_back(Options(row, lane));

  // Best value from row i on with state s, memoised; the choice made there is kept beside it.
  std::map<std::tuple<size_t, int, int>, std::pair<Value, int>> memo;
  std::function<Value(size_t, State)> best = [&](size_t i, State s) -> Value {
    if (i == rows.size()) return Value{true, s.hearts, 1, s};  // no finish ahead: the hearts alone
    const auto key = std::make_tuple(i, s.hearts, s.followers);
    if (auto it = memo.find(key); it != memo.end()) return it->second.first;
    Value bestValue;
    bestValue.end = s;
    int bestChoice = -1;
    for (size_t c = 0; c < options[i].size(); ++c) {
      State next = s;
      bool alive = true;
      const Item* finish = nullptr;
      // Touched in the order she meets them.
      std::vector<const Item*> touched;
      for (int id : options[i][c].ids) touched.push_back(byId[id]);
      std::stable_sort(touched.begin(), touched.end(), [](const Item* a, const Item* b) { return a->minZ < b->minZ; });
      for (const Item* item : touched) {
        if (!(alive = Apply(*item, next))) break;
        if (item->kind == Kind::Finish) {
          finish = item;
          break;
        }
      }
      Value v;
      if (!alive) {
        v.end = next;
      } else if (finish) {
        v.wins = true;
        v.multiplier = FinishMultiplier(*finish, next.followers);
        v.payout = static_cast<long long>(next.hearts) * v.multiplier;
        v.end = next;
      } else {
        v = best(i + 1, next);
      }
      if (bestChoice < 0 || v.Key() > bestValue.Key()) {
        bestValue = v;
        bestChoice = static_cast<int>(c);
      }
    }
    memo[key] = {bestValue, bestChoice};
    return bestValue;
  };

  const Value v = best(0, start);
  Plan plan;
  plan.wins = v.wins;
  plan.payout = v.payout;
  plan.multiplier = v.multiplier;
  plan.end = v.end;
  // Walk the memo along the chosen path.
  State s = start;
  for (size_t i = 0; i < rows.size(); ++i) {
    auto it = memo.find(std::make_tuple(i, s.hearts, s.followers));
    if (it == memo.end() || it->second.second < 0) break;
    const Choice& choice = options[i][static_cast<size_t>(it->second.second)];
    plan.rows.push_back(choice);
    float endZ = rows[i].front()->maxZ;
    for (const Item* item : rows[i]) endZ = std::max(endZ, item->maxZ);
    plan.rowEndZ.push_back(endZ);
    bool alive = true, finished = false;
    std::vector<const Item*> touched;
    for (int id : choice.ids) touched.push_back(byId[id]);
    std::stable_sort(touched.begin(), touched.end(), [](const Item* a, const Item* b) { return a->minZ < b->minZ; });
    for (const Item* item : touched) {
      if (!(alive = Apply(*item, s))) break;
      if (item->kind == Kind::Finish) {
        finished = true;
        break;
      }
    }
    plan.after.push_back(s);
    if (!alive || finished) break;
  }
  return plan;
}

AutoPlanner::Plan AutoPlanner::Search(State start, const std::vector<Item>& ahead, const Lane& lane) const {
  return PlanFrom(start, ahead, lane);
}

}  // namespace cw
