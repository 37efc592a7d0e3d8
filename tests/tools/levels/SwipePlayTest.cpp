// A fast swipe between two men standing side by side, played through by the real game headless
// on a built track: whenever the swipe comes, she wins each man once, one or both, never one
// twice, and pays a heart for each one who follows her.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "app/App.h"
#include "core/level/LevelManager.h"
#include "platform/input/Input.h"
#include "player/PlayerController.h"
#include "player/PlayerMovePart.h"
#include "tools/levels/TrackLevel.h"
#include "tools/levels/TrackPackage.h"
#include "track/NpcController.h"

namespace {

using cw::test::LevelPlayer;

TEST(SwipePlay, ASwipeBetweenTwoMenWinsEachOfThemOnceAtMost) {
  cw::test::TempDir dir;
  const std::string track = (dir.path() / "TwoMen.track").string();
  std::ofstream(track) << "theme meadow\nhearts 5\nfinish 90\nrow x1 x2 x3\nman 40 left\nman 40 right\n";
  cw::test::TrackPackage package;
  const cw::test::ProgramOutput built = package.Build({track});
  ASSERT_EQ(built.code, 0) << built.text;

  // Where she is along the road when the swipe from left to right begins, around the men's
  // triggers (6 before them, at 34): the right man alone when she swipes early; both when she
  // crosses both triggers, the right man's kiss waiting for the left one's to go; the left man
  // alone when she has passed the triggers.
  struct Case {
    float swipeAt;
    int followers;
  } cases[] = {{32.5f, 1}, {33.4f, 2}, {33.6f, 2}, {33.8f, 2}, {34.0f, 2}, {34.2f, 1}, {34.4f, 1}, {36.5f, 1}};
  for (const Case& c : cases) {
    const float swipeAt = c.swipeAt;
    SCOPED_TRACE("swipe at z " + std::to_string(swipeAt));
    cw::test::TempDir data;
    const cw::AppDesc desc = cw::test::TrackLevelDesc(package.path(), data.path() / "data");
    cw::App app(desc);
    ASSERT_TRUE(app.started());

    // Held on the left from the first steps, then 40 pixels a frame to the right (55 units a
    // second): across the middle in a little over a tenth of a second.
    engine::Vector2 finger{270, 300};
    bool down = false, swiped = false;
    int startHearts = -1;
    std::set<const cw::NpcController*> seen;
    bool twice = false;  // one man twice in the list, at any frame
    for (int frame = 0; frame < 20000 && !app.outcome(); ++frame) {
      cw::PlayerController* p = LevelPlayer();
      // Pressed once the start tap has lifted.
      if (p && p->MovePart->CanMove && frame > 220) {
        if (startHearts < 0) startHearts = p->HeartVal();
        const float z = p->transform().position().z;
        if (!down) {
          engine::Input::InjectPointerDown(finger);
          down = true;
        } else if (!swiped && z < swipeAt && finger.x > 110) {
          finger.x -= 10;
          engine::Input::InjectPointerMove(finger);
        } else if (z >= swipeAt && finger.x < 590) {
          swiped = true;
          finger.x += 40;
          engine::Input::InjectPointerMove(finger);
        }
        std::set<const cw::NpcController*> once;
        for (const auto& f : p->FollowNps) {
          if (!once.insert(f.Get()).second) twice = true;
          seen.insert(f.Get());
        }
      }
      app.Frame();
    }
    ASSERT_TRUE(app.outcome());
    EXPECT_TRUE(app.outcome()->won);
    EXPECT_FALSE(twice);
    // The finish's stair takes them off the list: count those who ever followed.
    const int followers = static_cast<int>(seen.size());
    EXPECT_EQ(followers, c.followers);
    // A heart a kiss: no kiss without its man, none twice for one.
    EXPECT_EQ(startHearts - app.outcome()->score, followers);
  }
}

}  // namespace
