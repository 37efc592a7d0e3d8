// The bot's judgement on rows of triggers laid out in code: the better gate, the look-ahead that
// keeps hearts for a duel and followers for a crossing, the finish's multipliers, and where in
// the lane each row is passed.
#include "app/AutoPlanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/Crossing.h"
#include "rules/Duel.h"

namespace cw {
namespace {

using Kind = AutoPlanner::Kind;
using Item = AutoPlanner::Item;

// A track is built row by row, 10 units apart; each row is its items across the lane.
class Track {
 public:
  Item& Add(Kind kind, float minX, float maxX) {
    Item item;
    item.kind = kind;
    item.id = static_cast<int>(items.size()) + 1;
    item.minX = minX;
    item.maxX = maxX;
    item.minZ = z;
    item.maxZ = z + 1;
    items.push_back(item);
    return items.back();
  }
  Item& Gate(float minX, float maxX, std::function<int(int)> op) {
    Item& g = Add(Kind::Gate, minX, maxX);
    g.gate = std::move(op);
    return g;
  }
  // The two gates of a pair, left and right halves of the lane.
  void Pair(std::function<int(int)> left, std::function<int(int)> right) {
    Gate(-4, 0, std::move(left));
    Gate(0, 4, std::move(right));
    NextRow();
  }
  Item& Finish(int stairCount, std::vector<int> multipliers) {
    Item& f = Add(Kind::Finish, -4, 4);
    f.stairCount = stairCount;
    f.stairMultipliers = multipliers;
    f.maxMultiplier = 1;
    for (int m : multipliers) f.maxMultiplier = std::max(f.maxMultiplier, m);
    return f;
  }
  void NextRow() { z += 10; }

  std::vector<Item> items;
  float z = 10;
};

auto Add(int n) { return [n](int v) { return v + n; }; }
auto Sub(int n) { return [n](int v) { return v - n; }; }
auto Mul(int n) { return [n](int v) { return v * n; }; }

AutoPlanner::Plan Plan(const Track& t, int hearts, int followers = 0) {
  return AutoPlanner().PlanFrom({hearts, followers}, t.items, AutoPlanner::Lane{});
}

// The item touched in row i of the plan (0 when passing by).
int Touched(const AutoPlanner::Plan& p, size_t row) {
  if (row >= p.rows.size() || p.rows[row].ids.empty()) return 0;
  return p.rows[row].ids.front();
}

TEST(AutoPlanner, TakesTheGateThatLeavesMoreHearts) {
  struct Case {
    int hearts;
    int expected;  // 1 the left gate (+5), 2 the right (x2)
  } cases[] = {{1, 1}, {4, 1}, {6, 2}, {20, 2}};
  for (const Case& c : cases) {
    Track t;
    t.Pair(Add(5), Mul(2));
    t.Finish(0, {});
    const auto plan = Plan(t, c.hearts);
    EXPECT_TRUE(plan.wins) << c.hearts;
    EXPECT_EQ(Touched(plan, 0), c.expected) << c.hearts;
  }
}

TEST(AutoPlanner, ASubtractGateThatEmptiesTheHeartsIsNeverTaken) {
  Track t;
  t.Pair(Sub(3), Sub(1));  // from 3 hearts the left one loses
  t.Gate(-4, -1, Sub(9));  // alone in its row: passed by
  t.NextRow();
  t.Finish(0, {});
  const auto plan = Plan(t, 3);
  ASSERT_TRUE(plan.wins);
  EXPECT_EQ(Touched(plan, 0), 2);
  EXPECT_EQ(Touched(plan, 1), 0);
  EXPECT_GT(plan.rows[1].x, -1.0f + AutoPlanner::Lane{}.bodyRadius);
  EXPECT_EQ(plan.end.hearts, 2);
}

TEST(AutoPlanner, KeepsHeartsForAComingDuel) {
  // A kiss would give a follower for the finish, but leaves too few hearts for the rival.
  Track t;
  t.Gate(-4, 0, Add(2));
  t.Add(Kind::Man, 1, 3);
  t.NextRow();
  Item& rival = t.Add(Kind::Rival, -4, 4);
  rival.npcHearts = 3;  // a duel costs her 3: after the kiss she has 3, and would throw her last
  rival.companions = 2;
  t.NextRow();
  t.Finish(2, {2, 5});
  const auto plan = Plan(t, 4);
  ASSERT_TRUE(plan.wins);
  EXPECT_EQ(Touched(plan, 0), 1);
  EXPECT_EQ(plan.end.followers, 2);  // the entourage joins
  EXPECT_EQ(plan.multiplier, 5);
}

TEST(AutoPlanner, KissesTheCharactersACrossingNeeds) {
  Track t;
  t.Gate(-4, 0, Add(3));
  t.Add(Kind::Man, 1, 3);
  t.NextRow();
  t.Add(Kind::Man, -3, -1);
  t.NextRow();
  t.Add(Kind::BrokenRoad, -4, 4).npcCount = 2;
  t.NextRow();
  t.Finish(0, {});
  const auto plan = Plan(t, 5);
  ASSERT_TRUE(plan.wins);
  EXPECT_EQ(t.items[static_cast<size_t>(Touched(plan, 0) - 1)].kind, Kind::Man);
  EXPECT_EQ(t.items[static_cast<size_t>(Touched(plan, 1) - 1)].kind, Kind::Man);
  EXPECT_EQ(plan.end.hearts, 3);
  EXPECT_EQ(plan.end.followers, 0);
}

TEST(AutoPlanner, ADuelCostsHerTheRivalsHeartsAndSheMustKeepOne) {
  // One duel against 3 hearts: from h hearts she keeps h - 3, and needs at least one.
  struct Case {
    int hearts;
    bool wins;
    int end;  // her hearts at the finish
  } cases[] = {{9, true, 6}, {5, true, 2}, {4, true, 1}, {3, false, 0}, {1, false, 0}};
  for (const Case& c : cases) {
    Track t;
    t.Add(Kind::Rival, -4, 4).npcHearts = 3;
    t.NextRow();
    t.Finish(0, {});
    const auto plan = AutoPlanner().Search({c.hearts, 0}, t.items, AutoPlanner::Lane{});
    EXPECT_EQ(plan.wins, c.wins) << c.hearts;
    if (c.wins) {
      EXPECT_EQ(plan.end.hearts, c.end) << c.hearts;
    }
  }
  EXPECT_EQ(rules::Duel::Cost(40), 40);
  // A queen of none still takes the one heart she throws; a couple out of hearts is a kiss.
  EXPECT_EQ(rules::Duel::Cost(0), 1);
}

TEST(AutoPlanner, WithNoWayToWinTheLevelThePlanSaysSo) {
  Track t;
  t.Add(Kind::HighRoad, -4, 4).npcCount = 2;  // takes 3 followers; she has 2
  t.NextRow();
  t.Finish(0, {});
  EXPECT_FALSE(Plan(t, 5, 2).wins);
  EXPECT_TRUE(Plan(t, 5, 3).wins);
}

TEST(AutoPlanner, SpendsHeartsOnFollowersWhenTheStairPaysMore) {
  Track t;
  t.Add(Kind::Man, 1, 3);
  t.NextRow();
  t.Finish(1, {5});
  const auto rich = Plan(t, 10);  // 9 x 5 beats 10 x 1
  EXPECT_EQ(Touched(rich, 0), 1);
  EXPECT_EQ(rich.payout, 45);
  const auto poor = Plan(t, 1);  // a kiss would spend her last heart
  EXPECT_TRUE(poor.wins);
  EXPECT_EQ(Touched(poor, 0), 0);
  EXPECT_EQ(poor.payout, 1);
}

TEST(AutoPlanner, AFullWidthRowCannotBePassedBy) {
  Track t;
  t.Pair(Sub(1), Sub(2));
  const auto options = AutoPlanner::Options(AutoPlanner::Rows(t.items).front(), AutoPlanner::Lane{});
  ASSERT_EQ(options.size(), 2u);
  for (const auto& o : options) ASSERT_EQ(o.ids.size(), 1u);
  // Each aim keeps her body clear of the other gate.
  EXPECT_LE(options[0].x, -AutoPlanner::Lane{}.bodyRadius);
  EXPECT_GE(options[1].x, AutoPlanner::Lane{}.bodyRadius);
}

TEST(AutoPlanner, TriggersOverlappingAlongTheRoadShareARow) {
  std::vector<Item> items(4);
  const float z[][2] = {{30, 31}, {10, 12}, {11.5f, 13}, {20, 21}};
  for (size_t i = 0; i < items.size(); ++i) {
    items[i].id = static_cast<int>(i);
    items[i].minZ = z[i][0];
    items[i].maxZ = z[i][1];
  }
  const auto rows = AutoPlanner::Rows(items);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].size(), 2u);
  EXPECT_EQ(rows[1].front()->id, 3);
  EXPECT_EQ(rows[2].front()->id, 0);
}

TEST(AutoPlanner, TriggersCloserThanHerWidthAreOneChoiceAndOnePlaceTouchesWhatOverlapsThere) {
  // Two gate pairs 0.5 apart along the road: she cannot be on the left for one and on the right
  // for the other, so they are one row, passed at the left (both left gates), between, or at the
  // right (both right gates).
  Track t;
  t.Gate(-4, -0.6f, Mul(3));
  t.Gate(0.6f, 4, Sub(1));
  t.z += 1.5f;  // the next pair 0.5 beyond the first's end
  t.Gate(-4, -0.6f, Sub(2));
  t.Gate(0.6f, 4, Add(1));
  t.NextRow();
  t.Finish(0, {});
  EXPECT_EQ(AutoPlanner::Rows(t.items).size(), 3u);  // by their extents alone
  const AutoPlanner::Lane lane;
  const auto rows = AutoPlanner::Rows(t.items, AutoPlanner::RowApart(lane));
  ASSERT_EQ(rows.size(), 2u);
  ASSERT_EQ(rows[0].size(), 4u);
  std::vector<std::vector<int>> sets;
  for (const auto& o : AutoPlanner::Options(rows[0], lane)) sets.push_back(o.ids);
  EXPECT_EQ(sets, (std::vector<std::vector<int>>{{}, {1, 3}, {2, 4}}));
  // x3 then -2 beats -1 then +1; x3 then +1 is not on offer.
  const auto plan = AutoPlanner().PlanFrom({3, 0}, t.items, lane);
  ASSERT_TRUE(plan.wins);
  EXPECT_EQ(plan.end.hearts, 7);
  ASSERT_FALSE(plan.rows.empty());
  EXPECT_EQ(plan.rows[0].ids, (std::vector<int>{1, 3}));
  EXPECT_LT(plan.rows[0].x, -0.6f - lane.bodyRadius + 0.01f);
}

TEST(AutoPlanner, HighRoadColumnsAndFinishMultipliers) {
  const int takes[][2] = {{0, 0}, {1, 1}, {2, 3}, {3, 3}, {4, 7}, {7, 7}, {8, 15}};
  for (const auto& c : takes) EXPECT_EQ(rules::Crossing::HighRoadTakes(c[0]), c[1]) << c[0];

  Item finish;
  finish.kind = Kind::Finish;
  finish.stairCount = 4;
  finish.stairMultipliers = {2, 3, 4, 5};
  finish.maxMultiplier = 5;
  finish.noFollowerMultiplier = 1;
  const int mul[][2] = {{0, 1}, {1, 2}, {3, 4}, {4, 5}, {9, 5}};
  for (const auto& c : mul) EXPECT_EQ(AutoPlanner::FinishMultiplier(finish, c[0]), c[1]) << c[0];
}

}  // namespace
}  // namespace cw
