// SdlInputTranslator: SDL's finger and mouse events, pushed through SDL's own queue, become
// Input's primary pointer and touch count; the mouse events SDL makes up from fingers are dropped.
#include "platform/window/SdlInputTranslator.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "support/TestEngine.h"

namespace engine {
namespace {

class SdlInputTranslatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    // A 400 x 800 drawable, two drawable pixels per window unit.
    in_.SetSize(400, 800, 2, 2);
  }
  void TearDown() override { SDL_Quit(); }

  static void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  static void MouseButton(Uint32 type, Uint32 which, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  static void MouseMotion(Uint32 which, int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  // What the window does each frame: drain SDL's queue into Input, then the engine's frame.
  void Frame() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) in_.Feed(e);
    te_.Step();
  }

  cw::test::TestEngine te_{{.packageDir = {}, .useDataDir = false}};
  SdlInputTranslator in_;
};

TEST_F(SdlInputTranslatorTest, TheFirstFingerIsThePrimaryPointerInPixelsFromTheBottomLeft) {
  Finger(SDL_FINGERDOWN, 77, 0.25f, 0.25f);
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), Vector2(100, 600));
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  Finger(SDL_FINGERMOTION, 77, 0.5f, 0.25f);
  Frame();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), Vector2(200, 600));
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  Finger(SDL_FINGERUP, 77, 0.5f, 0.5f);
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), Vector2(200, 400));
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(in_.fingersDown(), 0);
}

TEST_F(SdlInputTranslatorTest, ASecondFingerIsOneMoreTouchNotANewPress) {
  Finger(SDL_FINGERDOWN, 5, 0.25f, 0.5f);
  Frame();
  Finger(SDL_FINGERDOWN, 9, 0.75f, 0.5f);
  Frame();
  EXPECT_EQ(Input::touchCount(), 2);
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  // The second finger moving does not move the pointer.
  Finger(SDL_FINGERMOTION, 9, 0.9f, 0.5f);
  Frame();
  EXPECT_EQ(Input::mousePosition(), Vector2(100, 400));
  // The first finger lifts: the press ends, although a finger is still down ...
  Finger(SDL_FINGERUP, 5, 0.25f, 0.5f);
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  Frame();
  EXPECT_EQ(Input::touchCount(), 1);
  EXPECT_FALSE(Input::GetMouseButton(0));
  // ... and a new finger takes the free id 0 and becomes the pointer again.
  Finger(SDL_FINGERDOWN, 12, 0.5f, 0.5f);
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
}

TEST_F(SdlInputTranslatorTest, MouseEventsMadeUpFromFingersAreNotCountedTwice) {
  Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f);
  MouseButton(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 100, 200);
  MouseMotion(SDL_TOUCH_MOUSEID, 150, 250);
  Frame();
  EXPECT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::mousePosition(), Vector2(200, 400));
  Finger(SDL_FINGERUP, 3, 0.5f, 0.5f);
  MouseButton(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID, 100, 200);
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(SdlInputTranslatorTest, TheMouseStillWorks) {
  MouseButton(SDL_MOUSEBUTTONDOWN, 0, 50, 100);  // window units: drawable (100, 800 - 200)
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), Vector2(100, 600));
  EXPECT_EQ(Input::touchCount(), 1);
  MouseMotion(0, 60, 100);
  Frame();
  EXPECT_EQ(Input::mousePosition(), Vector2(120, 600));
  MouseButton(SDL_MOUSEBUTTONUP, 0, 60, 100);
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(SdlInputTranslatorTest, AFingerNeverSeenGoingDownIsIgnored) {
  Finger(SDL_FINGERMOTION, 40, 0.5f, 0.5f);
  Finger(SDL_FINGERUP, 40, 0.5f, 0.5f);
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

}  // namespace
}  // namespace engine
