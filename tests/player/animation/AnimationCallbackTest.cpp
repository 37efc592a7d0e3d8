// AnimationCallback and MulticastAnimationCallback: which callbacks count as the same (same
// target and operation), that a callback for a destroyed object is skipped, and that a multicast
// calls its callbacks in order on a snapshot.
#include "player/animation/AnimationCallback.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "player/animation/MulticastAnimationCallback.h"

namespace cw {
namespace {

struct Target : engine::Object {
  std::vector<std::string>* calls = nullptr;
  void Kiss(const engine::AnimationEvent& e) { calls->push_back("kiss " + e.stringParameter); }
  void Throw() { calls->push_back("throw"); }
};

// The same lambda expression each call, as a character's set-up code that runs twice.
AnimationCallback WalkReset(Target* t) {
  return AnimationCallback::Bind(t, "WalkReset", [t] { t->calls->push_back("walk"); });
}

TEST(AnimationCallbackTest, SameTargetAndOperationAreEqual) {
  std::vector<std::string> calls;
  Target a, b;
  a.calls = b.calls = &calls;
  const auto kissA = AnimationCallback::Of<&Target::Kiss>(&a, "Kiss");

  EXPECT_EQ(kissA, (AnimationCallback::Of<&Target::Kiss>(&a, "Kiss")));
  EXPECT_FALSE(kissA == (AnimationCallback::Of<&Target::Kiss>(&b, "Kiss")));   // another target
  EXPECT_FALSE(kissA == (AnimationCallback::Of<&Target::Throw>(&a, "Kiss")));  // another method
  EXPECT_EQ(WalkReset(&a), WalkReset(&a));
  EXPECT_FALSE(WalkReset(&a) == WalkReset(&b));
  EXPECT_FALSE(WalkReset(&a) == AnimationCallback::Bind(&a, "WalkReset", [] {}));  // another lambda

  // Free functions have nothing to compare but themselves.
  const AnimationCallback free1("f", [] {});
  const AnimationCallback copy = free1;
  EXPECT_EQ(free1, copy);
  EXPECT_FALSE(free1 == AnimationCallback("f", [] {}));
  EXPECT_FALSE(AnimationCallback() == AnimationCallback());
}

TEST(AnimationCallbackTest, EmptyFunctionsMakeAMissingCallback) {
  Target a;
  EXPECT_FALSE(AnimationCallback());
  EXPECT_FALSE(AnimationCallback("f", std::function<void()>()));
  EXPECT_FALSE(AnimationCallback::Bind(&a, "f", AnimationCallback::Function()));
  EXPECT_FALSE(AnimationCallback::Of<&Target::Throw>(static_cast<Target*>(nullptr), "Throw"));
  MulticastAnimationCallback list;
  list.Add(AnimationCallback());
  EXPECT_TRUE(list.empty());
}

TEST(AnimationCallbackTest, CallsReachTheTargetUntilItIsGone) {
  std::vector<std::string> calls;
  auto target = std::make_unique<Target>();
  target->calls = &calls;
  engine::AnimationEvent e;
  e.stringParameter = "left";
  const auto kiss = AnimationCallback::Of<&Target::Kiss>(target.get(), "Kiss");
  const auto thrown = AnimationCallback::Of<&Target::Throw>(target.get(), "Throw");
  const auto walk = WalkReset(target.get());

  kiss(e);
  thrown(e);
  walk(e);
  EXPECT_EQ(calls, (std::vector<std::string>{"kiss left", "throw", "walk"}));
  EXPECT_EQ(kiss.target(), target.get());

  target.reset();
  kiss(e);
  thrown(e);
  walk(e);
  EXPECT_EQ(calls.size(), 3u);
  EXPECT_EQ(kiss.target(), nullptr);
  EXPECT_EQ(kiss.operationName(), "Kiss");
}

TEST(AnimationCallbackTest, MulticastCallsInOrderOnASnapshot) {
  std::vector<int> calls;
  MulticastAnimationCallback list;
  list.Add(AnimationCallback("one", [&] { calls.push_back(1); }));
  // Adding while being called joins the list for the next call only.
  list.Add(AnimationCallback("two", [&] {
    calls.push_back(2);
    list.Add(AnimationCallback("three", [&] { calls.push_back(3); }));
  }));
  list(engine::AnimationEvent{});
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
  EXPECT_EQ(list.size(), 3);
  EXPECT_TRUE(list.Contains(list.callbacks()[0]));
  EXPECT_FALSE(list.Contains(AnimationCallback("one", [] {})));
}

TEST(AnimationCallbackTest, ACopyIsASnapshotAndACallOutlivesTheListItCameFrom) {
  std::vector<int> calls;
  MulticastAnimationCallback list(AnimationCallback("one", [&] { calls.push_back(1); }));
  const MulticastAnimationCallback copy = list;
  list.Add(AnimationCallback("two", [&] { calls.push_back(2); }));
  EXPECT_EQ(copy.size(), 1);
  EXPECT_EQ(list.size(), 2);
  copy(engine::AnimationEvent{});
  EXPECT_EQ(calls, (std::vector<int>{1}));

  // The first callback ends the entry it was called from (as a character's end clears its
  // events): the pass goes on with the list it started with.
  calls.clear();
  auto owner = std::make_unique<MulticastAnimationCallback>();
  owner->Add(AnimationCallback("end", [&] {
    calls.push_back(0);
    owner.reset();
  }));
  owner->Add(AnimationCallback("after", [&] { calls.push_back(1); }));
  (*owner)(engine::AnimationEvent{});
  EXPECT_EQ(calls, (std::vector<int>{0, 1}));
  EXPECT_EQ(owner, nullptr);
}

}  // namespace
}  // namespace cw
