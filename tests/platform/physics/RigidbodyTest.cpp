// Rigidbody: bodies fall with gravity and rest on the road's colliders, float where they are
// with gravity off, stay put when kinematic or frozen, and follow transforms moved by the game.
#include <gtest/gtest.h>

#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsTestWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/serialize/SceneReader.h"

namespace engine::physics_test {
namespace {

// Each test creates its own PhysicsTestWorld first, because the objects live in that engine, then
// sets up bodies, steps the world and reads the outcome from the transforms and rigidbodies. One
// step is 0.02 s, so 50 steps make a second, and the step counts leave time for a fall and for
// settling afterwards. Changes made between steps, to a field, a velocity or a transform, must be
// picked up by the next step. Resting heights follow from the slab's top plus the distance from
// the body's origin to the bottom of its collider.
struct RestCase {
  const char* shape;
  float restHeight;  // centre above the slab's top
};

class RestTest : public ::testing::TestWithParam<RestCase> {};

TEST_P(RestTest, ABodyFallsOntoTheRoadSlabAndComesToRestOnItsTop) {
  PhysicsTestWorld w;
  w.Slab("Road", 0.0f);
  GameObject* body = GameObject::Create("Body");
  body->transform().set_position({1, 6, -2});
  // Copied into a string so that the comparisons below look at the text and not at pointers.
  const std::string shape = GetParam().shape;
  if (shape == "sphere") body->AddComponent<SphereCollider>()->radius = 0.5f;
  if (shape == "box") body->AddComponent<BoxCollider>()->size = {1, 1, 1};
  if (shape == "capsule") {
    auto* capsule = body->AddComponent<CapsuleCollider>();
    capsule->radius = 0.4f;
    // The height includes the round ends, so the centre of an upright capsule rests at half of it,
    // 1.5.
    capsule->height = 3.0f;
  }
  auto* rb = body->AddComponent<Rigidbody>();
  // Without this the capsule could tip over and come to rest lying down, at a height of 0.4.
  rb->constraints = RigidbodyConstraints::FreezeRotation;  // as a walking character stands

  w.Steps(10);
  // After 0.2 s of free fall the speed is about 2 and the drop about 0.2, so both limits leave a
  // margin.
  EXPECT_LT(body->transform().position().y, 6.0f - 0.1f);  // it is falling
  EXPECT_LT(rb->velocity.y, -1.0f);
  w.Steps(190);  // 4 s in all
  const Vector3 p = body->transform().position();
  EXPECT_NEAR(p.y, GetParam().restHeight, 0.03f);
  // Nothing pushes sideways, so landing must not shift the body along the slab.
  EXPECT_NEAR(p.x, 1.0f, 0.01f);
  EXPECT_NEAR(p.z, -2.0f, 0.01f);
  EXPECT_NEAR(glm::length(rb->velocity), 0.0f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, RestTest,
                         ::testing::Values(RestCase{"sphere", 0.5f}, RestCase{"box", 0.5f}, RestCase{"capsule", 1.5f}),
                         [](const auto& info) { return std::string(info.param.shape); });

TEST(RigidbodyTest, ScaledCollidersRestAtTheirScaledSize) {
  PhysicsTestWorld w;
  w.Slab("Road", 0.0f);
  GameObject* body = w.SphereBody("Ball", {0, 5, 0}, 0.5f);
  // The scale is set after the collider and the body were added, and still has to reach the shape:
  // 0.5 times 2 gives a rest height of 1.
  body->transform().set_localScale({2, 2, 2});
  w.Steps(150);
  EXPECT_NEAR(body->transform().position().y, 1.0f, 0.03f);
}

TEST(RigidbodyTest, AFastFallingBodyDoesNotPassThroughAThinSlab) {
  PhysicsTestWorld w;
  // The slab fills only y from -0.2 to 0, which is much thinner than the distance covered in one
  // step.
  w.Slab("Road", 0.0f, {20, 0.2f, 20});
  GameObject* ball = w.SphereBody("Ball", {0, 0.5f, 0}, 0.25f);
  ball->GetComponent<Rigidbody>()->velocity = {0, -80, 0};  // 1.6 units a step
  ball->transform().set_position({0, 8.8f, 0});             // one step above the slab, the next below it
  w.Steps(150);
  // Leaving gravity aside, the steps would go from 8.8 down to 0.8 and then to -0.8. With a radius
  // of 0.25 the ball touches the slab at neither of these, so testing for overlap only at the end
  // of a step would miss it; the path between has to be swept.
  EXPECT_NEAR(ball->transform().position().y, 0.25f, 0.03f);
}

struct StillCase {
  const char* name;
  bool useGravity;
  bool kinematic;
  RigidbodyConstraints constraints;
};

class StaysPutTest : public ::testing::TestWithParam<StillCase> {};

TEST_P(StaysPutTest, ABodyWithoutGravityKinematicOrFrozenStaysWhereItIs) {
  PhysicsTestWorld w;
  w.Slab("Road", 0.0f);
  // The body hangs well above the slab, so if gravity leaked through, 2 s would be enough to bring
  // it down.
  GameObject* body = w.SphereBody("Body", {0, 4, 0});
  auto* rb = body->GetComponent<Rigidbody>();
  rb->useGravity = GetParam().useGravity;
  rb->isKinematic = GetParam().kinematic;
  rb->constraints = GetParam().constraints;
  w.Steps(100);
  // The comparison is exact on purpose: a body that stays put must not pick up even a rounding
  // error.
  EXPECT_EQ(body->transform().position(), Vector3(0, 4, 0));
}

// Each case turns on one reason to stay and leaves the others off, so a failure points to that
// reason.
INSTANTIATE_TEST_SUITE_P(Cases, StaysPutTest,
                         ::testing::Values(StillCase{"GravityOff", false, false, RigidbodyConstraints::None},
                                           StillCase{"Kinematic", true, true, RigidbodyConstraints::None},
                                           StillCase{"FreezeAll", true, false, RigidbodyConstraints::FreezeAll},
                                           StillCase{"FreezePositionY", true, false,
                                                     RigidbodyConstraints::FreezePositionY}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RigidbodyTest, AFrozenBodyUnderATurnedScaledParentDoesNotCreep) {
  PhysicsTestWorld w;
  GameObject* parent = GameObject::Create("Stage");
  // Under a turned, unevenly scaled parent, converting the local pose to world and back is
  // unlikely to return the same bits. Writing back such a result every step would let the error
  // grow.
  parent->transform().set_localEulerAngles({10, 33, 5});
  parent->transform().set_localScale({1.3f, 0.7f, 2.1f});
  GameObject* body = GameObject::Create("Dancer", &parent->transform());
  body->transform().set_localPosition({0.37f, 1.1f, -2.9f});
  body->AddComponent<CapsuleCollider>();
  body->AddComponent<Rigidbody>()->constraints = RigidbodyConstraints::FreezeAll;
  // Read back before the first step, so the exact comparison is with what the transform really
  // holds.
  const Vector3 local = body->transform().localPosition();
  const Quaternion rotation = body->transform().localRotation();
  w.Steps(200);
  EXPECT_EQ(body->transform().localPosition(), local);
  EXPECT_EQ(body->transform().localRotation(), rotation);
}

TEST(RigidbodyTest, GravitySwitchedOffWhileRestingFloatsWhereItIsAndBackOnFallsAgain) {
  PhysicsTestWorld w;
  GameObject* slab = w.Slab("Road", 0.0f);
  GameObject* body = w.SphereBody("Player", {0, 3, 0});
  auto* rb = body->GetComponent<Rigidbody>();
  w.Steps(150);
  // Contact may leave the body slightly off the ideal 0.5, so the later checks compare with the
  // height it actually reached.
  const float rest = body->transform().position().y;
  ASSERT_NEAR(rest, 0.5f, 0.03f);

  // The road under her goes (a gap she crosses on followers): she must not drop or drift.
  rb->useGravity = false;
  // Gravity is already off when the slab goes, so there is no step in which the body is
  // unsupported and still pulled down.
  GameObject::Destroy(slab);
  w.Steps(100);
  EXPECT_NEAR(body->transform().position().y, rest, 1e-3f);
  EXPECT_NEAR(glm::length(rb->velocity), 0.0f, 1e-3f);

  // The body has been still for 100 steps, and switching gravity on must set it moving even if it
  // was put to sleep.
  rb->useGravity = true;
  w.Steps(25);  // 0.5 s: about 1.2 units down
  EXPECT_LT(body->transform().position().y, rest - 0.8f);
}

TEST(RigidbodyTest, ATransformMovedEachFrameTeleportsTheBodyWhichKeepsFallingOntoTheRoad) {
  // The locomotion sets x and z every frame and leaves y to physics.
  PhysicsTestWorld w;
  // The slab reaches from -100 to 100 in z, so the walk from -50 to -10 stays on it, as do the
  // jumps to 1 and -1 in x.
  w.Slab("Road", 0.0f, {10, 1, 200});
  GameObject* body = GameObject::Create("Player");
  body->transform().set_position({0, 2, -50});
  auto* capsule = body->AddComponent<CapsuleCollider>();
  capsule->radius = 0.5f;
  capsule->height = 3.0f;
  // Raising the centre by half the height puts the bottom of the capsule at the object's origin,
  // so standing on the road means y = 0.
  capsule->center = {0, 1.5f, 0};
  body->AddComponent<Rigidbody>()->constraints = RigidbodyConstraints::FreezeRotation;
  for (int frame = 0; frame < 200; ++frame) {
    // The position is read afresh each frame so that the y written back is the one physics just
    // produced; an older y would undo the fall.
    Vector3 p = body->transform().position();
    p.z += 0.2f;  // 10 units per second
    // The side changes every 20 frames, a jump of 2 units that must not disturb the fall.
    p.x = frame % 40 < 20 ? 1.0f : -1.0f;
    body->transform().set_position(p);
    w.Steps(1);
  }
  const Vector3 p = body->transform().position();
  EXPECT_NEAR(p.z, -50.0f + 40.0f, 0.01f);
  EXPECT_NEAR(p.y, 0.0f, 0.03f);  // feet on the road
}

TEST(RigidbodyTest, ABodyAsleepOnAColliderThatMovesAwayWakesAndFollowsItDown) {
  PhysicsTestWorld w;
  GameObject* slab = w.Slab("Road", 0.0f);
  GameObject* ball = w.SphereBody("Ball", {0, 2, 0});
  w.Steps(200);
  // The test needs a body that is really asleep here, or the move below would not show that it is
  // woken.
  ASSERT_TRUE(ball->GetComponent<Rigidbody>()->IsSleeping());
  EXPECT_EQ(ball->GetComponent<Rigidbody>()->velocity, Vector3(0));
  // The slab has no rigidbody and moves only through its transform, so the sleeping ball must be
  // woken by the loss of its support.
  slab->transform().set_position(slab->transform().position() - Vector3(0, 1, 0));
  w.Steps(100);
  EXPECT_NEAR(ball->transform().position().y, -1.0f + 0.5f, 0.03f);
  // Asleep again, and the road goes altogether: it falls.
  w.Steps(150);
  ASSERT_TRUE(ball->GetComponent<Rigidbody>()->IsSleeping());
  GameObject::Destroy(slab);
  w.Steps(25);
  // It was resting at -0.5, and half a second of falling takes it about 1.2 further down.
  EXPECT_LT(ball->transform().position().y, -1.0f);
}

TEST(RigidbodyTest, AKinematicBodyMovedByMovePositionGetsThereAndPushesADynamicOne) {
  PhysicsTestWorld w;
  w.Slab("Road", 0.0f);
  GameObject* pusher = GameObject::Create("Pusher");
  pusher->transform().set_position({-3, 0.5f, 0});
  pusher->AddComponent<BoxCollider>();
  auto* rb = pusher->AddComponent<Rigidbody>();
  rb->isKinematic = true;
  GameObject* ball = w.SphereBody("Ball", {0, 0.5f, 0});
  // Lets the ball settle on the road first, so that what moves it afterwards is the pusher.
  w.Steps(20);
  for (int i = 1; i <= 50; ++i) {
    // Each target is 0.1 further along and is followed by one step, a steady 5 units per second
    // that ends at x = 2.
    rb->MovePosition({-3 + 0.1f * i, 0.5f, 0});
    w.Steps(1);
  }
  EXPECT_NEAR(pusher->transform().position().x, 2.0f, 1e-4f);
  // The pusher's front face ends at 2.5 and the ball's radius is 0.5, so contact alone puts its
  // centre near 3.
  EXPECT_GT(ball->transform().position().x, 2.4f);  // pushed ahead of it
}

TEST(RigidbodyTest, VelocitySetBetweenStepsMovesTheBodyAndForcesAddUp) {
  PhysicsTestWorld w;
  GameObject* a = w.SphereBody("A", {0, 10, 0});
  GameObject* b = w.SphereBody("B", {5, 10, 0});
  auto* ra = a->GetComponent<Rigidbody>();
  auto* rbb = b->GetComponent<Rigidbody>();
  // With gravity off and the bodies 5 apart, each moves only by what it is given below.
  ra->useGravity = rbb->useGravity = false;
  ra->velocity = {2, 0, 0};
  rbb->mass = 2;
  rbb->AddForce({0, 0, 4}, ForceMode::Impulse);  // 2 units per second for a mass of 2
  w.Steps(50);
  // 50 steps are 1 s, so a speed of 2 covers 2 units in both cases.
  EXPECT_NEAR(a->transform().position().x, 2.0f, 1e-3f);
  EXPECT_NEAR(b->transform().position().z, 2.0f, 1e-3f);
  // The speed is unchanged after that second, so no damping applies by default.
  EXPECT_NEAR(rbb->velocity.z, 2.0f, 1e-4f);
}

TEST(RigidbodyTest, SceneFieldsSetTheBodyAndBadConstraintsAreRefusedWithTheirPath) {
  PhysicsTestWorld w;
  std::string error;
  GameObject* go = SceneReader::Instantiate(Json::parse(R"({
      "name": "Player", "position": [0, 3, 0],
      "components": [
        {"type": "Rigidbody", "fields": {"mass": 2.5, "useGravity": false, "isKinematic": true,
                                         "constraints": ["FreezePositionY", "FreezeRotation"]}},
        {"type": "CapsuleCollider", "fields": {"isTrigger": true, "center": [0, 1.5, 0], "radius": 0.5,
                                               "height": 3, "direction": 1}},
        {"type": "BoxCollider", "fields": {"size": [1, 2, 3]}},
        {"type": "SphereCollider", "fields": {"radius": 0.25}}]})"),
                                            "player.json", nullptr, error);
  // Stops here on failure, since go is dereferenced below, and prints the reader's message.
  ASSERT_NE(go, nullptr) << error;
  auto* rb = go->GetComponent<Rigidbody>();
  EXPECT_FLOAT_EQ(rb->mass, 2.5f);
  EXPECT_FALSE(rb->useGravity);
  EXPECT_TRUE(rb->isKinematic);
  // The names in the JSON list are combined as flags.
  EXPECT_EQ(rb->constraints, RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
  auto* capsule = go->GetComponent<CapsuleCollider>();
  EXPECT_TRUE(capsule->isTrigger);
  EXPECT_EQ(capsule->center, Vector3(0, 1.5f, 0));
  EXPECT_FLOAT_EQ(capsule->height, 3.0f);
  EXPECT_EQ(go->GetComponent<BoxCollider>()->size, Vector3(1, 2, 3));
  EXPECT_FLOAT_EQ(go->GetComponent<SphereCollider>()->radius, 0.25f);
  // Being on the same object is enough to attach the collider to the body.
  EXPECT_EQ(capsule->attachedRigidbody(), rb);

  // A copy keeps the fields.
  GameObject* copy = GameObject::Instantiate(*go);
  EXPECT_EQ(copy->GetComponent<Rigidbody>()->constraints, rb->constraints);

  // One unknown name makes the whole object fail: the result is null and the reason goes into
  // error.
  EXPECT_EQ(SceneReader::Instantiate(Json::parse(R"({"name": "Bad", "components": [
        {"type": "Rigidbody", "fields": {"constraints": ["FreezeEverything"]}}]})"),
                                     "bad.json", nullptr, error),
            nullptr);
  // The message gives the source name and the path down to the list entry: component 0, its
  // constraints field, item 0.
  EXPECT_NE(error.find("bad.json: /components/0/fields/constraints/0"), std::string::npos) << error;
  // A bare number is refused as well; the field has to be a list of names.
  EXPECT_EQ(SceneReader::Instantiate(Json::parse(R"({"name": "Bad", "components": [
        {"type": "Rigidbody", "fields": {"constraints": 1}}]})"),
                                     "bad.json", nullptr, error),
            nullptr);
}

}  // namespace
}  // namespace engine::physics_test
