// The game's own characters: every clip and frame the player and the other characters register
// callbacks on is found on their controllers, and a flying kiss runs through its callbacks the way
// the player's set-up wires them (start, frame 18, completion, back to the walk).
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/log/LogCapture.h"
#include "platform/object/GameObject.h"
#include "platform/resources/Resources.h"
#include "player/animation/EventExtension.h"
#include "player/animation/EventHandler.h"
#include "support/TestEngine.h"

namespace cw {
namespace {

using engine::LogLevel;

// Both markers are negative so they can't collide with a real frame in the tables below, where the
// smallest is 10.
constexpr int kStart = -1;
constexpr int kCompleted = -2;

// One row stands for one SetTarget and one registration. A clip with several rows, such as a kiss
// with start, completion and frame 18, is looked up again for each.
struct Registration {
  const char* clip;
  int frame;  // kStart, kCompleted or a frame
};

// Keep each pair of clip and frame unique within a table. A repeated row would bind an equal
// callback twice at one frame, which logs a warning and fails the count at the end of the test.
const std::vector<Registration> kPlayer = {
    {"一阶段走", kStart}, {"二阶段走", kStart}, {"三阶段走", kStart}, {"四阶段走", kStart},
    {"对决1", kStart}, {"对决2", kStart},
    {"一阶段左飞吻", kStart}, {"一阶段右飞吻", kStart}, {"二阶段左飞吻", kStart}, {"二阶段右飞吻", kStart},
    {"三阶段左飞吻", kStart}, {"三阶段右飞吻", kStart}, {"四阶段左飞吻", kStart}, {"四阶段右飞吻", kStart},
    {"一阶段左飞吻", kCompleted}, {"一阶段右飞吻", kCompleted}, {"二阶段左飞吻", kCompleted}, {"二阶段右飞吻", kCompleted},
    {"三阶段左飞吻", kCompleted}, {"三阶段右飞吻", kCompleted}, {"四阶段左飞吻", kCompleted}, {"四阶段右飞吻", kCompleted},
    {"一阶段左飞吻", 18}, {"二阶段左飞吻", 18}, {"三阶段左飞吻", 18}, {"四阶段左飞吻", 18},
    {"一阶段右飞吻", 18}, {"二阶段右飞吻", 18}, {"三阶段右飞吻", 18}, {"四阶段右飞吻", 18},
    {"对决1循环", 19}, {"对决2循环", 13}, {"失败", kStart}, {"跳舞", kStart},
};

const std::vector<Registration> kWoman = {
    {"接吻", kStart}, {"拥抱", kStart}, {"情侣抱在一起欢呼", kStart},
    {"一阶段走", kStart}, {"二阶段走", kStart}, {"三阶段走", kStart}, {"四阶段走", kStart},
    {"对决1", kStart}, {"对决2", kStart}, {"生气跺脚", kStart}, {"失败", kStart},
    {"对决2循环", 19}, {"女王胜利飞吻", kStart}, {"女王胜利飞吻", 10},
};

const std::vector<Registration> kMan = {
    {"接吻", kStart}, {"拥抱", kStart}, {"情侣抱在一起欢呼", kStart}, {"walk", kStart}, {"walk2", kStart},
    {"终点动画1（女王npc胜利）", kStart}, {"终点动画2", kStart}, {"终点动画3", kStart},
};

// Runs on a default TestEngine instead of the small hand-made package, so the clips come from the
// characters' own controllers.
class CharacterClipEventsTest : public ::testing::Test {
 protected:
  // The registry is a singleton that outlives a test, so it is emptied here, once world_ is
  // already up.
  CharacterClipEventsTest() { EventHandler::Instance().Clear(); }
  // The body runs before the members are destroyed, so the log can still be printed and Clear
  // still has its clips to empty.
  ~CharacterClipEventsTest() override {
    if (HasFailure())
      for (const auto& line : world_.log().Lines()) std::cerr << engine::LogLevelName(line.level) << ": " << line.text << "\n";
    EventHandler::Instance().Clear();
  }

  // EXPECT is used because gtest's ASSERT macros can't return from a function with a result; a
  // failed load therefore carries on to the registrations.
  engine::Animator* MakeCharacter(const std::string& controller) {
    auto* animator = engine::GameObject::Create(controller)->AddComponent<engine::Animator>();
    auto c = engine::Resources::Load<engine::AnimatorController>("Characters/Controllers/" + controller);
    EXPECT_TRUE(c) << controller;
    animator->set_runtimeAnimatorController(c);
    return animator;
  }

  // Bound to the animator, so it is skipped once that is destroyed. The note is written before
  // then runs, which keeps the order of notes equal to the order of calls.
  AnimationCallback Note(engine::Animator* animator, std::string name, std::function<void()> then = {}) {
    return AnimationCallback::Bind(animator, name, [this, name, then] {
      // Only neighbouring repeats collapse: start, start, kiss, start is noted as start, kiss,
      // start.
      if (notes.empty() || notes.back() != name) notes.push_back(name);  // a looping clip restarts often
      if (then) then();
    });
  }

  // The last step is not shortened, so slightly more than the asked time may be played. Tests
  // should not rely on exact end times.
  static void Advance(engine::Animator* animator, float seconds) {
    for (; seconds > 0; seconds -= 1.0f / 60) animator->Update(1.0f / 60);
  }

  test::TestEngine world_;
  std::vector<std::string> notes;
};

TEST_F(CharacterClipEventsTest, EveryRegisteredClipAndFrameIsOnTheControllers) {
  // Each character gets an animator of its own, so the tables may share clip names without their
  // callbacks meeting.
  for (const auto& [controller, table] : {std::pair{"Player", &kPlayer}, std::pair{"NpcWoman", &kWoman},
                                          std::pair{"NpcMan", &kMan}}) {
    engine::Animator* character = MakeCharacter(controller);
    for (const Registration& r : *table) {
      const AnimationCallback callback = Note(character, r.clip);
      if (r.frame == kStart) {
        EXPECT_NE(EventExtension::SetTarget(character, r.clip)->OnStart(callback), nullptr) << controller << " " << r.clip;
      } else if (r.frame == kCompleted) {
        EXPECT_NE(EventExtension::SetTarget(character, r.clip)->OnCompleted(callback), nullptr) << controller << " " << r.clip;
      } else {
        // A frame outside the clip also returns non-null, so this only proves that the clip was
        // found. The error count below is what catches a wrong frame.
        EXPECT_NE(EventExtension::SetTarget(character, r.clip, r.frame)->OnProcess(callback), nullptr) << controller << " " << r.clip;
      }
    }
  }
  EXPECT_EQ(world_.log().Count(LogLevel::Error), 0);
  // A warning would mean a clip name listed twice, a repeated callback, or another function's
  // event being replaced.
  EXPECT_EQ(world_.log().Count(LogLevel::Warning), 0);
}

TEST_F(CharacterClipEventsTest, AFlyingKissRunsThroughItsCallbacks) {
  engine::Animator* player = MakeCharacter("Player");
  // The parameters act as requests: a state's start callback sets its own back to 0, and the
  // kiss's completion sets walk to 1 to ask for the way back.
  EventExtension::SetTarget(player, "一阶段走")->OnStart(Note(player, "walk start", [player] { player->SetInteger("walk", 0); }));
  EventExtension::SetTarget(player, "一阶段左飞吻")
      ->OnStart(Note(player, "kiss start", [player] { player->SetInteger("battlekiss", 0); }))
      ->OnCompleted(Note(player, "kiss done", [player] { player->SetInteger("walk", 1); }));
  EventExtension::SetTarget(player, "一阶段左飞吻", 18)->OnProcess(Note(player, "kiss follow"));

  // Set only after the registrations, so the first start of the walk is already heard.
  player->SetInteger("walk", 1);
  Advance(player, 0.5f);
  EXPECT_TRUE(player->GetCurrentAnimatorStateInfo(0).IsName("一阶段走"));
  player->SetInteger("battlekiss", 2);  // the left kiss of the first stage
  Advance(player, 0.1f);
  // A cross-fade may still be running after 0.1 s, with the kiss as the next state and not yet the
  // current one, so either is accepted.
  EXPECT_TRUE(player->GetCurrentAnimatorStateInfo(0).IsName("一阶段左飞吻") ||
              player->GetNextAnimatorStateInfo(0).IsName("一阶段左飞吻"));
  Advance(player, 2.0f);

  // The second walk start shows that the completion callback's request was taken; walk is 0 again
  // below because that start reset it.
  EXPECT_EQ(notes, (std::vector<std::string>{"walk start", "kiss start", "kiss follow", "kiss done", "walk start"}));
  EXPECT_TRUE(player->GetCurrentAnimatorStateInfo(0).IsName("一阶段走"));
  EXPECT_EQ(player->GetInteger("walk"), 0);
  EXPECT_EQ(player->GetInteger("battlekiss"), 0);
}

}  // namespace
}  // namespace cw
