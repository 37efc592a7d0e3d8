// Input: injected pointer, touch and key events take effect at the start of the next frame, with
// down/up for exactly one frame and held in between.
#include "platform/input/Input.h"

#include <gtest/gtest.h>

#include "support/TestEngine.h"

namespace engine {
namespace {

// Drives Input through its static Inject calls and reads it back after stepping the engine. An
// injected event only waits in a queue; the next Step applies it, so each test injects first,
// steps, then checks. Down and up states last for one frame and held states until the release,
// while button 0 is also reported as a touch that goes from Began through Moved or Stationary to
// Ended.
class InputTest : public ::testing::Test {
 protected:
  cw::test::TestEngine te_{{.packageDir = {}, .useDataDir = false}};
};

TEST_F(InputTest, APressIsDownForOneFrameHeldUntilReleasedAndUpForOneFrame) {
  Input::InjectPointerDown({10, 20});
  EXPECT_FALSE(Input::GetMouseButtonDown(0));  // not before the next frame
  te_.Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::mousePosition(), Vector2(10, 20));
  te_.Step();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  Input::InjectPointerUp({12, 20});
  te_.Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), Vector2(12, 20));
  te_.Step();
  // The up state is cleared by the next step, even though no new event arrived.
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, ATapWithinOneFrameIsBothDownAndUp) {
  Input::InjectPointerDown({5, 5});
  Input::InjectPointerUp({5, 5});
  // Both events are applied in one step, so neither may erase the other's mark: a quick tap would
  // otherwise be lost.
  te_.Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  ASSERT_EQ(Input::touchCount(), 1);
  // The touch skips Began and is reported once, already ended, so code that waits for Began alone
  // does not see such a tap.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  te_.Step();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, ThePrimaryPointerIsAlsoTheFirstTouch) {
  Input::InjectPointerDown({100, 200});
  te_.Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 200));
  // A step without events turns Began into Stationary; the touch stays because the button is still
  // held.
  te_.Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  Input::InjectPointerMove({110, 200});
  // Two moves in one frame merge: the position is the last one, and the delta spans the whole
  // frame, from (100, 200) to (130, 195), so (30, -5).
  Input::InjectPointerMove({130, 195});
  te_.Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(130, 195));
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(30, -5));
  te_.Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));
  // The release carries its own position, which the ended touch takes over without a separate
  // move.
  Input::InjectPointerUp({130, 190});
  te_.Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(130, 190));
  te_.Step();
  EXPECT_EQ(Input::touchCount(), 0);
  // Out of range asks give an empty touch.
  EXPECT_EQ(Input::GetTouch(3).position, Vector2(0, 0));
  // A negative index gives the same kind of empty touch instead of reading outside the list.
  EXPECT_EQ(Input::GetTouch(-1).fingerId, 0);
}

TEST_F(InputTest, MovesWithoutAPressMoveOnlyThePointer) {
  Input::InjectPointerMove({7, 8});
  te_.Step();
  EXPECT_EQ(Input::mousePosition(), Vector2(7, 8));
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, OtherButtonsMakeNoTouchAndUnknownButtonsAreIgnored) {
  Input::InjectPointerDown({1, 1}, 1);
  // Buttons 7 and -1 are out of range, both when injected here and when queried below.
  Input::InjectPointerDown({1, 1}, 7);
  Input::InjectPointerDown({1, 1}, -1);
  te_.Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButton(7));
  EXPECT_FALSE(Input::GetMouseButtonDown(-1));
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, KeysAreDownHeldAndUp) {
  Input::InjectKey(Key::Escape, true);
  te_.Step();
  EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
  EXPECT_TRUE(Input::GetKey(Key::Escape));
  EXPECT_FALSE(Input::GetKey(Key::F12));
  // The key is already held.
  Input::InjectKey(Key::Escape, true);  // a repeat does not add a second press
  te_.Step();
  EXPECT_TRUE(Input::GetKey(Key::Escape));
  Input::InjectKey(Key::Escape, false);
  te_.Step();
  EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
  EXPECT_FALSE(Input::GetKey(Key::Escape));
  EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
  te_.Step();
  EXPECT_FALSE(Input::GetKeyUp(Key::Escape));
}

// Input is static, so its state could leak from one engine into the next. The first engine leaves
// a held button, a held key and a queued release behind; the inner scope destroys it before the
// second one starts.
TEST(InputResetTest, ANewEngineStartsWithNoInput) {
  {
    cw::test::TestEngine first({.packageDir = {}, .useDataDir = false});
    Input::InjectPointerDown({1, 1});
    Input::InjectKey(Key::Space, true);
    first.Step();
    Input::InjectPointerUp({1, 1});  // queued, never applied
  }
  cw::test::TestEngine second({.packageDir = {}, .useDataDir = false});
  // A release left in the queue would be applied by this step and show up as a button-up.
  second.Step();
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetKey(Key::Space));
  EXPECT_EQ(Input::touchCount(), 0);
}

}  // namespace
}  // namespace engine
