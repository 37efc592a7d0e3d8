// Vibration on the desktop: a game controller's rumble, here a virtual SDL controller that
// records what it was asked to do; nothing at all without a controller or in headless runs.
#include "platform/device/Vibration.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/app/Application.h"
#include "support/TestEngine.h"

namespace engine {
namespace {

// Stands in for a real game controller: SDL gets a virtual one whose rumble callback,
// RecordRumble, writes into the global g_rumble, and the tests compare that with what Vibration
// reports about itself. The fixture clears the log, attaches the controller on request and takes
// everything down again. Tests switch the headless flag themselves before they call Vibrate, since
// it decides whether a controller is rumbled at all.
struct RumbleLog {
  int calls = 0;
  Uint16 low = 0, high = 0;
};
// Global because SDL calls a plain function, which has no access to the fixture.
RumbleLog g_rumble;

int RecordRumble(void*, Uint16 low, Uint16 high) {
  ++g_rumble.calls;
  g_rumble.low = low;
  g_rumble.high = high;
  // Zero tells SDL that the rumble succeeded.
  return 0;
}

class VibrationTest : public ::testing::Test {
 protected:
  // The log outlives each fixture, so counts from an earlier test must be cleared.
  VibrationTest() { g_rumble = {}; }
  ~VibrationTest() override {
    // Vibration lets go first, while the controller and the SDL subsystem still exist; then the
    // device is detached, and the subsystem quits last.
    Vibration::Shutdown();
    if (joystickIndex >= 0) SDL_JoystickDetachVirtual(joystickIndex);
    if (sdl) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
  void AttachVirtualController(bool rumbles) {
    // SDL counts subsystem starts. A test may attach twice, but the destructor quits once, so the
    // start must happen only once.
    if (!sdl) {
      ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
      sdl = true;
    }
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = 6;
    desc.nbuttons = 15;
    desc.name = "Test Pad";
    // Without a callback the controller still attaches but cannot rumble.
    if (rumbles) desc.Rumble = RecordRumble;
    joystickIndex = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(joystickIndex, 0) << SDL_GetError();
  }

  cw::test::TestEngine engine{{.packageDir = {}, .useDataDir = false}};
  bool sdl = false;
  int joystickIndex = -1;
};

TEST_F(VibrationTest, RumblesTheAttachedControllerForTheRequest) {
  AttachVirtualController(true);
  Application::MutableState().headless = false;
  Vibration::Vibrate(100);
  EXPECT_TRUE(Vibration::lastRumbled());
  EXPECT_EQ(Vibration::controllerName(), "Test Pad");
  EXPECT_EQ(g_rumble.calls, 1);
  EXPECT_GT(g_rumble.low, 0);
  EXPECT_GT(g_rumble.high, 0);
  EXPECT_EQ(Vibration::RequestCount(), 1);
  EXPECT_EQ(Vibration::LastMilliseconds(), 100);
}

TEST_F(VibrationTest, AControllerWithoutRumbleOrAHeadlessRunDoesNothing) {
  AttachVirtualController(false);
  Application::MutableState().headless = false;
  Vibration::Vibrate(100);
  EXPECT_FALSE(Vibration::lastRumbled());
  EXPECT_EQ(Vibration::RequestCount(), 1);  // still asked for

  Vibration::Shutdown();
  SDL_JoystickDetachVirtual(joystickIndex);
  // The old index is no longer valid and must not be detached a second time.
  joystickIndex = -1;
  AttachVirtualController(true);
  Application::MutableState().headless = true;
  Vibration::Vibrate(100);
  EXPECT_FALSE(Vibration::lastRumbled());
  // This controller can rumble, so the zero count is due to the headless flag alone.
  EXPECT_EQ(g_rumble.calls, 0);
  EXPECT_EQ(Vibration::RequestCount(), 2);
}

TEST_F(VibrationTest, NoControllerMeansNothingHappens) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  // Records the start made here, so that the destructor balances it, even when the test is skipped
  // below.
  sdl = true;
  if (SDL_NumJoysticks() > 0) GTEST_SKIP() << "this machine has a controller";
  Application::MutableState().headless = false;
  Vibration::Vibrate(100);
  EXPECT_FALSE(Vibration::lastRumbled());
  EXPECT_EQ(Vibration::controllerName(), "");
  EXPECT_EQ(Vibration::RequestCount(), 1);
}

}  // namespace
}  // namespace engine
