// Steering that comes back after the walk stopped, played through by the real game headless on a
// built track: a finger held all the way and moved while she crossed a gap and while she duelled
// does not fling her sideways when she walks on.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "app/App.h"
#include "core/level/LevelManager.h"
#include "platform/input/Input.h"
#include "player/PlayerController.h"
#include "player/PlayerMovePart.h"
#include "tools/levels/TrackLevel.h"
#include "tools/levels/TrackPackage.h"

namespace {

using cw::test::LevelPlayer;

TEST(SteeringPlay, AFingerMovedWhileSheStoodIsNotAppliedWhenSheWalksOn) {
  // The man on the left gives the gap's plank; the queen of 2 is beaten with 2 to spare.
  cw::test::TempDir dir;
  const std::string track = (dir.path() / "Stops.track").string();
  std::ofstream(track) << "theme meadow\nhearts 5\nfinish 150\nrow x1 x2\nman 30 left\ngap 60 1\nqueen 100 2 0\n";
  cw::test::TrackPackage package;
  const cw::test::ProgramOutput built = package.Build({track});
  ASSERT_EQ(built.code, 0) << built.text;

  cw::test::TempDir data;
  const cw::AppDesc desc = cw::test::TrackLevelDesc(package.path(), data.path() / "data");
  cw::App app(desc);
  ASSERT_TRUE(app.started());

  engine::Vector2 finger{270, 300};
  bool down = false;
  int stops = 0, movedWhileStopped = 0, walkingFrames = 0;
  bool wasWalking = false;
  float largestStill = 0;  // her largest sideways step in a frame the finger stood still
  for (int frame = 0; frame < 20000 && !app.outcome(); ++frame) {
    cw::PlayerController* p = LevelPlayer();
    bool moved = false;
    float x = 0;
    if (p && frame > 220) {  // once the start tap has lifted
      x = p->transform().position().x;
      const bool walking = p->MovePart->CanMove;
      if (!down) {
        engine::Input::InjectPointerDown(finger);
        down = true;
      } else if (walking && stops == 0 && finger.x > 110) {
        finger.x -= 10;  // to the left edge for the man
        moved = true;
      } else if (!walking && p->CanInput) {
        if (wasWalking) ++stops;
        // Across the gap the finger slides right, through the duel back left: 200 pixels each.
        const float step = stops == 1 ? 20.0f : -20.0f;
        if (std::abs(finger.x - 110 - (stops == 1 ? 0.0f : 200.0f)) < 200) {
          finger.x += step;
          moved = true;
          ++movedWhileStopped;
        }
      }
      if (moved) engine::Input::InjectPointerMove(finger);
      wasWalking = walking;
    }
    app.Frame();
    if (p && p == LevelPlayer() && frame > 221 && !moved && wasWalking && p->MovePart->CanMove) {
      largestStill = std::max(largestStill, std::abs(p->transform().position().x - x));
      ++walkingFrames;
    }
  }
  ASSERT_TRUE(app.outcome());
  EXPECT_TRUE(app.outcome()->won);
  EXPECT_EQ(stops, 3);  // the crossing, the duel and the finish
  EXPECT_EQ(movedWhileStopped, 20);
  EXPECT_GT(walkingFrames, 1000);
  EXPECT_LT(largestStill, 1e-4f);
}

}  // namespace
