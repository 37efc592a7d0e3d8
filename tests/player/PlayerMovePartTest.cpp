// PlayerMovePart: the drag's speed and direction, the lane's bounds for each sideways method, the
// forward step of each method, the freeze under two fingers, and the first press that starts the
// walk. Frames run at 0.02 s.
#include "player/PlayerMovePart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include "platform/input/Input.h"
#include "platform/object/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/serialize/SceneReader.h"
#include "support/TestEngine.h"

namespace cw {
namespace {

using engine::GameObject;
using engine::Input;
using engine::Vector2;
using engine::Vector3;

constexpr float kDt = 0.02f;

class PlayerMovePartTest : public ::testing::Test {
 protected:
  // A walker at `at`, turned yaw degrees, moving, in a wide lane unless a test narrows it.
  PlayerMovePart& MakeWalker(Vector3 at = {0, 0, 0}, float yaw = 0) {
    GameObject* go = GameObject::Create("Player");
    go->transform().set_position(at);
    go->transform().set_eulerAngles({0, yaw, 0});
    PlayerMovePart* move = go->AddComponent<PlayerMovePart>();
    move->CanMove = true;
    move->MinX = -100;
    move->MaxX = 100;
    return *move;
  }
  void Frame() { world_.engine().Frame(kDt); }
  // Presses at `from` (one frame), then drags by `by` (one more frame).
  void Drag(Vector2 from, Vector2 by) {
    Input::InjectPointerDown(from);
    Frame();
    Input::InjectPointerMove(from + by);
    Frame();
  }

  test::TestEngine world_{{.packageDir = {}, .useDataDir = false}};
};

TEST_F(PlayerMovePartTest, TheDefaultsAreTheTunedOnes) {
  GameObject* go = GameObject::Create("Player");
  const PlayerMovePart& m = *go->AddComponent<PlayerMovePart>();
  EXPECT_FALSE(m.ClickStart);
  EXPECT_FALSE(m.CanMove);
  EXPECT_EQ(m.MoveSpeed, 5);
  EXPECT_EQ(m.HorMoveSpeed, 10);
  EXPECT_EQ(m.HorMinMoveSpeed, 15);
  EXPECT_EQ(m.HorFingerMoveDis, 50);
  EXPECT_EQ(m.HorMoveSpeedVal, 50);
  EXPECT_EQ(m.MinX, -4);
  EXPECT_EQ(m.MaxX, 4);
  EXPECT_EQ(m.HorMoveMethod, PlayerMoveMethod::SetPos);
  EXPECT_EQ(m.VerMoveMethod, PlayerMoveMethod::SetPos);
  EXPECT_EQ(m.HorMoveTr.Get(), &go->transform());
  EXPECT_EQ(m.VerMoveTr.Get(), &go->transform());
}

TEST_F(PlayerMovePartTest, ASceneFileSetsTheFieldsByName) {
  engine::Scene holder("Level", -1, "");
  std::string error;
  ASSERT_TRUE(engine::SceneReader::ReadScene(engine::Json::parse(R"({"name": "Level", "objects": [
      {"name": "Player", "components": [{"type": "PlayerMovePart", "fields": {
        "ClickStart": true, "MoveSpeed": 7, "HorMinMoveSpeed": 12, "HorFingerMoveDis": 40, "HorMoveSpeedVal": 60,
        "MinX": -3, "MaxX": 2.5, "HorMoveMethod": "MoveTowards", "VerMoveMethod": "Translate",
        "HorMoveTr": {"ref": "Player/Body"}}}],
       "children": [{"name": "Body"}]}]})"),
                                             "level.json", holder, error))
      << error;
  GameObject* player = holder.GetRootGameObjects()[0];
  const PlayerMovePart& m = *player->GetComponent<PlayerMovePart>();
  EXPECT_TRUE(m.ClickStart);
  EXPECT_FALSE(m.CanMove);
  EXPECT_EQ(m.MoveSpeed, 7);
  EXPECT_EQ(m.HorMinMoveSpeed, 12);
  EXPECT_EQ(m.HorFingerMoveDis, 40);
  EXPECT_EQ(m.HorMoveSpeedVal, 60);
  EXPECT_EQ(m.MinX, -3);
  EXPECT_EQ(m.MaxX, 2.5f);
  EXPECT_EQ(m.HorMoveMethod, PlayerMoveMethod::MoveTowards);
  EXPECT_EQ(m.VerMoveMethod, PlayerMoveMethod::Translate);
  EXPECT_EQ(m.HorMoveTr.Get(), player->transform().Find("Body"));
  EXPECT_EQ(m.VerMoveTr.Get(), &player->transform());
  for (GameObject* root : std::vector<GameObject*>(holder.GetRootGameObjects())) world_.engine().DestroyImmediate(root);
}

// A drag of d pixels (its x share) gives 15 + d units per second; only the horizontal share of the
// drag's direction steers.
struct DragCase {
  const char* name;
  friend void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }
  Vector2 drag;
  float speed;      // HorMoveSpeed after the drag
  float fingerX;    // FingerMoveX of the drag's frame
  float sideways;   // x moved in the drag's frame
};

class DragTest : public PlayerMovePartTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragTest, SpeedAndDirectionComeFromTheDrag) {
  const DragCase& c = GetParam();
  PlayerMovePart& m = MakeWalker();
  m.VerMoveMethod = PlayerMoveMethod::None;
  Drag({300, 400}, c.drag);
  EXPECT_FLOAT_EQ(m.HorMoveSpeed, c.speed);
  EXPECT_FLOAT_EQ(m.FingerMoveX, c.fingerX);
  EXPECT_NEAR(m.transform().position().x, c.sideways, 1e-5f);
  EXPECT_EQ(m.offset, c.drag);
  EXPECT_EQ(m.lastPos, Vector2(300, 400) + c.drag);
}

INSTANTIATE_TEST_SUITE_P(
    Drags, DragTest,
    ::testing::Values(DragCase{"Right10", {10, 0}, 25, 10, 25 * kDt},  // 0.5 units
                      DragCase{"Left50", {-50, 0}, 65, 50, -65 * kDt},
                      DragCase{"Right100", {100, 0}, 115, 100, 115 * kDt},
                      DragCase{"HalfPixel", {0.5f, 0}, 15.5f, 0.5f, 15.5f * kDt},
                      DragCase{"Diagonal", {20, 20}, 35, 20, 35 * kDt * std::sqrt(0.5f)},
                      DragCase{"Vertical", {0, 40}, 15, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerMovePartTest, APointerHeldStillNeverSteersButTheWalkGoesOn) {
  PlayerMovePart& m = MakeWalker();
  Input::InjectPointerDown({200, 200});
  for (int i = 0; i < 50; ++i) Frame();
  EXPECT_EQ(m.transform().position().x, 0);
  EXPECT_EQ(m.FingerMoveX, 0);
  EXPECT_NEAR(m.transform().position().z, 50 * 5 * kDt, 1e-4f);
}

TEST_F(PlayerMovePartTest, ALaterPressStartsANewDragInsteadOfJumpingFromTheLastOne) {
  PlayerMovePart& m = MakeWalker();
  m.VerMoveMethod = PlayerMoveMethod::None;
  Drag({100, 100}, {10, 0});
  const float x = m.transform().position().x;
  Input::InjectPointerUp({110, 100});
  Frame();
  Input::InjectPointerDown({500, 100});  // far from where the last drag ended
  Frame();
  EXPECT_EQ(m.transform().position().x, x);
}

// The lane holds for the two methods that clamp: SetPos in the parent's space, Translate in the world.
struct ClampCase {
  const char* name;
  friend void PrintTo(const ClampCase& c, std::ostream* os) { *os << c.name; }
  PlayerMoveMethod method;
  float parentX;  // the walker is a child of an object standing here
  float startLocalX;
  float dragX;
  float wantLocalX;
  float wantWorldX;
};

class ClampTest : public PlayerMovePartTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(ClampTest, TheLaneBoundsHold) {
  const ClampCase& c = GetParam();
  GameObject* parent = GameObject::Create("Road");
  parent->transform().set_position({c.parentX, 0, 0});
  PlayerMovePart& m = MakeWalker();
  m.transform().SetParent(&parent->transform(), false);
  m.transform().set_localPosition({c.startLocalX, 1, 7});
  m.MinX = -4;
  m.MaxX = 4;
  m.HorMoveMethod = c.method;
  m.VerMoveMethod = PlayerMoveMethod::None;
  Drag({300, 300}, {c.dragX, 0});
  EXPECT_FLOAT_EQ(m.transform().localPosition().x, c.wantLocalX);
  EXPECT_FLOAT_EQ(m.transform().position().x, c.wantWorldX);
  EXPECT_FLOAT_EQ(m.transform().localPosition().y, 1);
  EXPECT_FLOAT_EQ(m.transform().localPosition().z, 7);
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, ClampTest,
    ::testing::Values(ClampCase{"SetPosRight", PlayerMoveMethod::SetPos, 0, 3.9f, 100, 4, 4},
                      ClampCase{"SetPosLeft", PlayerMoveMethod::SetPos, 0, -3.9f, -100, -4, -4},
                      ClampCase{"SetPosInsideLane", PlayerMoveMethod::SetPos, 0, 0, 10, 0.5f, 0.5f},
                      ClampCase{"SetPosLaneOfTheParent", PlayerMoveMethod::SetPos, 10, 3.9f, 100, 4, 14},
                      ClampCase{"TranslateRight", PlayerMoveMethod::Translate, 0, 3.9f, 100, 4, 4},
                      ClampCase{"TranslateLaneOfTheWorld", PlayerMoveMethod::Translate, 10, -7, 100, -6, 4}),
    [](const auto& info) { return std::string(info.param.name); });

// One sideways step of each method for a drag of 10 pixels: speed 25, step s = 0.5, from x 0 at z 10.
struct HorCase {
  const char* name;
  friend void PrintTo(const HorCase& c, std::ostream* os) { *os << c.name; }
  PlayerMoveMethod method;
  float wantX;
};

class HorMethodTest : public PlayerMovePartTest, public ::testing::WithParamInterface<HorCase> {};

TEST_P(HorMethodTest, OneSidewaysStep) {
  const HorCase& c = GetParam();
  PlayerMovePart& m = MakeWalker({0, 0, 10});
  m.HorMoveMethod = c.method;
  m.VerMoveMethod = PlayerMoveMethod::None;
  Drag({300, 300}, {10, 0});
  EXPECT_NEAR(m.transform().position().x, c.wantX, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Methods, HorMethodTest,
    ::testing::Values(HorCase{"SetPos", PlayerMoveMethod::SetPos, 0.5f},
                      HorCase{"Translate", PlayerMoveMethod::Translate, 0.5f},
                      // Half of the way (25 * 0.02) to the point one step on.
                      HorCase{"Lerp", PlayerMoveMethod::Lerp, 0.25f},
                      // Half of the angle between the two points seen from the origin.
                      HorCase{"Slerp", PlayerMoveMethod::Slerp, 0.249922f},
                      HorCase{"MoveTowards", PlayerMoveMethod::MoveTowards, 0.5f},
                      // The spring from rest with smoothing time = frame time: 0.5 - 1.5 / 6.8.
                      HorCase{"SmoothDamp", PlayerMoveMethod::SmoothDamp, 0.279412f},
                      HorCase{"None", PlayerMoveMethod::None, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The forward step of each method, for a walker turned 90 degrees: CurMoveDir is her forward at
// creation, world +x. SetPos goes along it in the world; the translating ones along it in her own
// axes, which is world -z.
struct VerCase {
  const char* name;
  friend void PrintTo(const VerCase& c, std::ostream* os) { *os << c.name; }
  PlayerMoveMethod method;
  Vector3 want;
};

class VerMethodTest : public PlayerMovePartTest, public ::testing::WithParamInterface<VerCase> {};

TEST_P(VerMethodTest, OneForwardStep) {
  const VerCase& c = GetParam();
  PlayerMovePart& m = MakeWalker({0, 0, 0}, 90);
  m.VerMoveMethod = c.method;
  Frame();
  const Vector3 p = m.transform().position();
  EXPECT_NEAR(p.x, c.want.x, 1e-5f);
  EXPECT_NEAR(p.y, c.want.y, 1e-5f);
  EXPECT_NEAR(p.z, c.want.z, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Methods, VerMethodTest,
    ::testing::Values(VerCase{"SetPos", PlayerMoveMethod::SetPos, {0.1f, 0, 0}},
                      VerCase{"Translate", PlayerMoveMethod::Translate, {0, 0, -0.1f}},
                      VerCase{"Lerp", PlayerMoveMethod::Lerp, {0, 0, -0.1f}},
                      VerCase{"Slerp", PlayerMoveMethod::Slerp, {0, 0, -0.1f}},
                      VerCase{"MoveTowards", PlayerMoveMethod::MoveTowards, {0, 0, -0.1f}},
                      VerCase{"SmoothDamp", PlayerMoveMethod::SmoothDamp, {0, 0, -0.1f}},
                      VerCase{"None", PlayerMoveMethod::None, {0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerMovePartTest, ForwardAndSidewaysCanMoveTwoTransforms) {
  // A forward-moving parent carries a sideways-moving child.
  GameObject* carrier = GameObject::Create("Carrier");
  GameObject* body = GameObject::Create("Body");
  body->transform().SetParent(&carrier->transform(), false);
  PlayerMovePart& m = MakeWalker();
  m.VerMoveTr = &carrier->transform();
  m.HorMoveTr = &body->transform();
  Drag({300, 300}, {10, 0});
  EXPECT_NEAR(carrier->transform().position().z, 2 * 5 * kDt, 1e-5f);
  EXPECT_EQ(carrier->transform().position().x, 0);
  EXPECT_NEAR(body->transform().localPosition().x, 0.5f, 1e-5f);
  EXPECT_EQ(m.transform().position(), Vector3(0, 0, 0));
}

TEST_F(PlayerMovePartTest, TwoFingersFreezeHerForAsLongAsTheyTouch) {
  PlayerMovePart& m = MakeWalker();
  Input::InjectTouchDown(0, {300, 300});
  Frame();
  const Vector3 before = m.transform().position();
  Input::InjectTouchDown(1, {600, 300});
  Input::InjectTouchMove(0, {340, 300});  // the first finger drags on meanwhile
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(m.transform().position(), before);
  EXPECT_EQ(m.FingerMoveX, 0);
  Frame();
  EXPECT_EQ(m.transform().position(), before);
  Input::InjectTouchUp(1, {600, 300});
  Frame();  // the lifted finger still counts in the frame it lifts
  Frame();
  EXPECT_GT(m.transform().position().z, before.z);
}

// Steering that comes back (the walk resumed, one finger again after two, another finger taking
// over, a finger put down elsewhere) starts from where the finger is then: what it did meanwhile
// is never applied in one frame. Each frame's sideways step stays within what that frame's drag
// asks for, and the finger steers on afterwards.
TEST_F(PlayerMovePartTest, SteeringThatResumesNeverLeaps) {
  struct Case {
    const char* name;
    std::function<void(PlayerMovePart&)> meanwhile;  // from a finger held at (300, 300)
    int finger;  // the finger that steers on
  } cases[] = {
      {"the walk stopped (a duel, a crossing) while the finger moved",
       [this](PlayerMovePart& m) {
         m.CanMove = false;
         Input::InjectTouchMove(0, {500, 300});
         Frame();
         Frame();
         m.CanMove = true;
       },
       0},
      {"a second finger froze her while the first moved; the second lifts",
       [this](PlayerMovePart&) {
         Input::InjectTouchDown(1, {100, 300});
         Frame();
         Input::InjectTouchMove(0, {500, 300});
         Frame();
         Input::InjectTouchUp(1, {100, 300});
         Frame();
       },
       0},
      {"a second finger came and the first lifted: the second steers on",
       [this](PlayerMovePart&) {
         Input::InjectTouchDown(1, {100, 300});
         Frame();
         Input::InjectTouchUp(0, {300, 300});
         Frame();
       },
       1},
      {"the finger lifted and was put down elsewhere",
       [this](PlayerMovePart&) {
         Input::InjectTouchUp(0, {300, 300});
         Frame();
         Input::InjectTouchDown(0, {520, 300});
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Input::Reset();
    PlayerMovePart& m = MakeWalker();
    Input::InjectTouchDown(0, {300, 300});
    Frame();
    float x = m.transform().position().x;
    c.meanwhile(m);
    Frame();  // steering comes back: nothing sideways yet
    EXPECT_NEAR(m.transform().position().x, x, 1e-4f);
    // Then the steering finger drags 10 pixels a frame to the right: 25 units a second.
    engine::Vector2 at = c.finger == 0 ? Input::mousePosition() : Input::GetTouch(0).position;
    for (int i = 0; i < 5; ++i) {
      at.x += 10;
      Input::InjectTouchMove(c.finger, at);
      x = m.transform().position().x;
      Frame();
      EXPECT_NEAR(m.transform().position().x - x, 25 * kDt, 1e-4f) << "frame " << i;
    }
    GameObject::Destroy(&m.gameObject());
    Frame();
  }
}

TEST_F(PlayerMovePartTest, TheFirstPressStartsTheWalkOnce) {
  PlayerMovePart& m = MakeWalker();
  m.CanMove = false;
  m.ClickStart = true;
  int started = 0;
  m.StartMove = [&] { ++started; };
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(m.transform().position(), Vector3(0, 0, 0));
  Input::InjectPointerDown({10, 10});
  Frame();
  EXPECT_EQ(started, 1);
  EXPECT_TRUE(m.CanMove);
  EXPECT_FALSE(m.ClickStart);
  EXPECT_NEAR(m.transform().position().z, 5 * kDt, 1e-6f);  // she walks in the same frame
  Input::InjectPointerUp({10, 10});
  Frame();
  m.CanMove = false;  // stopped by her state: a press does not start her again
  Input::InjectPointerDown({10, 10});
  Frame();
  EXPECT_EQ(started, 1);
  EXPECT_FALSE(m.CanMove);
}

TEST_F(PlayerMovePartTest, NeitherArmedNorMovingSheNeverMoves) {
  PlayerMovePart& m = MakeWalker();
  m.CanMove = false;
  Drag({300, 300}, {40, 0});
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(m.transform().position(), Vector3(0, 0, 0));
}

TEST_F(PlayerMovePartTest, AnArmedStartWithoutACallbackIsFine) {
  PlayerMovePart& m = MakeWalker();
  m.CanMove = false;
  m.ClickStart = true;
  Input::InjectPointerDown({10, 10});
  Frame();
  EXPECT_TRUE(m.CanMove);
}

}  // namespace
}  // namespace cw
