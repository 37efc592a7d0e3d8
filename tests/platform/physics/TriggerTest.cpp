// Triggers: a body passing through a trigger volume reports enter once and exit once to the
// components of both objects, however it is moved; leaving the world while inside (deactivated,
// disabled, destroyed) is an exit too, and hooks may destroy what they are told about.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/object/ObjectRef.h"
#include "platform/physics/PhysicsTestWorld.h"

namespace engine::physics_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The tests compare this list as a whole, so the order of the hooks matters as much as their
// number. Entries read "listener.Enter(other)" or "listener.Exit(other)".
std::vector<std::string>& Events() { return cw::test::HookEvents(); }

// Each value settles whether the player gets a Rigidbody, whether that body is kinematic, and
// which call moves it. The path is the same for all of them, so a difference in the events can
// only come from the way of moving.
enum class Mover { Velocity, TransformDynamic, TransformKinematic, MovePositionKinematic, TransformNoBody };

class PassThroughTest : public ::testing::TestWithParam<Mover> {};

TEST_P(PassThroughTest, EnterAndExitComeOnceEachToBothObjects) {
  PhysicsTestWorld w;
  GameObject* gate = w.TriggerBox("Gate", {0, 1, 0}, {4, 2, 0.5f});
  gate->AddComponent<TriggerProbe>();
  GameObject* player = GameObject::Create("Player");
  player->transform().set_position({0, 1, -3});
  player->AddComponent<CapsuleCollider>()->radius = 0.4f;
  player->AddComponent<TriggerProbe>();
  const Mover mover = GetParam();
  // Stays null for TransformNoBody. The loop below uses it only for MovePositionKinematic, which
  // has set it.
  Rigidbody* rb = nullptr;
  if (mover != Mover::TransformNoBody) {
    rb = player->AddComponent<Rigidbody>();
    // With gravity on, a dynamic body would leave the straight line at y = 1 that the end position
    // and the overlap depend on.
    rb->useGravity = false;
    rb->isKinematic = mover == Mover::TransformKinematic || mover == Mover::MovePositionKinematic;
    if (mover == Mover::Velocity) rb->velocity = {0, 0, 6};
  }
  for (int frame = 1; frame <= 50; ++frame) {  // 6 units in 1 s, through a gate 0.5 deep
    // The gate reaches from z = -0.25 to 0.25 and the capsule adds its radius of 0.4, so they
    // overlap while |z| < 0.65. Frame 19 is at -0.72, frame 20 at -0.6, frame 30 at 0.6 and frame
    // 31 at 0.72: eleven positions lie inside, yet only one enter may be reported.
    const Vector3 next{0, 1, -3 + 0.12f * frame};
    // Velocity takes neither branch, as the simulation itself carries that body.
    if (mover == Mover::TransformDynamic || mover == Mover::TransformKinematic || mover == Mover::TransformNoBody)
      player->transform().set_position(next);
    if (mover == Mover::MovePositionKinematic) rb->MovePosition(next);
    w.Steps(1);
  }
  // Shows that the player really crossed to the far side, so an empty list in the case below
  // cannot come from a player that stayed put.
  EXPECT_NEAR(player->transform().position().z, 3.0f, 0.05f);
  if (mover == Mover::TransformNoBody) {
    EXPECT_THAT(Events(), IsEmpty());  // two static colliders never meet
    return;
  }
  EXPECT_THAT(Events(),
              ElementsAre("Gate.Enter(Player)", "Player.Enter(Gate)", "Gate.Exit(Player)", "Player.Exit(Gate)"));
}

INSTANTIATE_TEST_SUITE_P(Movers, PassThroughTest,
                         ::testing::Values(Mover::Velocity, Mover::TransformDynamic, Mover::TransformKinematic,
                                           Mover::MovePositionKinematic, Mover::TransformNoBody),
                         [](const auto& info) {
                           // The returned text becomes part of the test's name, so it must be
                           // unique for each value and hold only characters that gtest accepts in
                           // names.
                           switch (info.param) {
                             case Mover::Velocity:
                               return std::string("Velocity");
                             case Mover::TransformDynamic:
                               return std::string("TransformDynamic");
                             case Mover::TransformKinematic:
                               return std::string("TransformKinematic");
                             case Mover::MovePositionKinematic:
                               return std::string("MovePositionKinematic");
                             case Mover::TransformNoBody:
                               return std::string("TransformNoBody");
                           }
                           // Reached only by a value that matches no enumerator; without it the
                           // lambda could end without returning a string.
                           return std::string();
                         });

// Contact with the road must not show up among the trigger events, and a body at rest must be
// neither reported again nor taken to have left.
TEST(TriggerTest, AFallingBodyEntersATriggerOnTheRoadAndStaysInsideWithoutRepeats) {
  PhysicsTestWorld w;
  w.Slab("Road", 0.0f);
  // The pad is one unit high and centred at 0.5, so it stands on the road's surface and the landed
  // ball stays within it.
  GameObject* pad = w.TriggerBox("Pad", {0, 0.5f, 0}, {3, 1, 3});
  pad->AddComponent<TriggerProbe>();
  GameObject* ball = w.SphereBody("Ball", {0, 4, 0});
  ball->AddComponent<TriggerProbe>();
  w.Steps(200);  // it lands inside the pad and rests there (and falls asleep)
  EXPECT_THAT(Events(), ElementsAre("Pad.Enter(Ball)", "Ball.Enter(Pad)"));
}

// The collider sits on the child and the Rigidbody on the parent. The gate is told once, about the
// collider's object, while both the child and the body's object hear about the gate.
TEST(TriggerTest, APartOfABodyBelowItReportsToItsOwnObjectAndToTheBodys) {
  PhysicsTestWorld w;
  GameObject* gate = w.TriggerBox("Gate", {0, 1, 0});
  gate->AddComponent<TriggerProbe>();
  GameObject* player = GameObject::Create("Player");
  player->transform().set_position({0, 0, -3});
  auto* rb = player->AddComponent<Rigidbody>();
  rb->useGravity = false;
  rb->velocity = {0, 0, 5};
  player->AddComponent<TriggerProbe>();
  GameObject* model = GameObject::Create("Model", &player->transform());
  model->transform().set_localPosition({0, 1, 0});
  model->AddComponent<SphereCollider>()->radius = 0.3f;
  model->AddComponent<TriggerProbe>();
  // At 0.02 s a step the model has only come from z = -3 to -2.5, enough for the collider to have
  // been attached to the parent's body.
  w.Steps(5);
  EXPECT_EQ(model->GetComponent<SphereCollider>()->attachedRigidbody(), rb);
  // In all 70 steps at 5 units per second make 7 units, so the model ends at z = 4, well beyond
  // the gate.
  w.Steps(65);
  EXPECT_THAT(Events(), ElementsAre("Gate.Enter(Model)", "Model.Enter(Gate)", "Player.Enter(Gate)", "Gate.Exit(Model)",
                                    "Model.Exit(Gate)", "Player.Exit(Gate)"));
}

// The body a collider belongs to has to be worked out anew when the hierarchy above it changes,
// not just when the collider is added.
TEST(TriggerTest, ACrateParentedUnderABodyBecomesPartOfIt) {
  PhysicsTestWorld w;
  GameObject* gate = w.TriggerBox("Gate", {0, 1, 4});
  gate->AddComponent<TriggerProbe>();
  GameObject* cart = GameObject::Create("Cart");
  auto* rb = cart->AddComponent<Rigidbody>();
  rb->useGravity = false;
  GameObject* crate = GameObject::Create("Crate");
  GameObject* box = GameObject::Create("Box", &crate->transform());
  box->transform().set_localPosition({0, 1, 0});
  box->AddComponent<BoxCollider>();
  // These steps run before the crate is attached, so the box first enters the world as a static
  // collider and really has to change over.
  w.Steps(2);
  EXPECT_EQ(box->GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
  crate->transform().SetParent(&cart->transform());  // an ancestor of the collider moves, not its own parent
  rb->velocity = {0, 0, 5};
  // 40 steps of 0.02 s at 5 units per second move the cart 4 units, which puts the box at the
  // gate's centre. It is still inside at the end, hence no exit.
  w.Steps(40);
  EXPECT_EQ(box->GetComponent<BoxCollider>()->attachedRigidbody(), rb);
  EXPECT_NEAR(box->transform().position().z, 4.0f, 0.05f);
  EXPECT_THAT(Events(), ElementsAre("Gate.Enter(Box)"));
}

// Here the trigger is the moving side and the wall, which has no body, is the solid one; the
// kinematic body on the trigger's object is what lets the pair meet.
TEST(TriggerTest, ATriggerRidingOnABodyMeetsStaticColliders) {
  PhysicsTestWorld w;
  GameObject* wall = GameObject::Create("Wall");
  wall->transform().set_position({0, 1, 0});
  wall->AddComponent<BoxCollider>()->size = {4, 2, 0.5f};
  wall->AddComponent<TriggerProbe>();
  GameObject* player = GameObject::Create("Player");
  player->transform().set_position({0, 1, -2});
  auto* sensor = player->AddComponent<SphereCollider>();
  sensor->isTrigger = true;
  auto* rb = player->AddComponent<Rigidbody>();
  rb->isKinematic = true;
  player->AddComponent<TriggerProbe>();
  w.Steps(2);
  // Rules out an overlap at the start, so the enter below must come from the jump to the wall.
  EXPECT_THAT(Events(), IsEmpty());
  player->transform().set_position({0, 1, 0});
  w.Steps(1);
  // The trigger's side hears first.
  EXPECT_THAT(Events(), ElementsAre("Player.Enter(Wall)", "Wall.Enter(Player)"));
}

// The body itself never moves, so the new pose of the collider has to be picked up from the
// child's transform.
TEST(TriggerTest, APartMovingOnItsBodyReportsWhenItReachesATrigger) {
  // A collider on a bone of a standing character swings into a trigger.
  PhysicsTestWorld w;
  GameObject* bell = w.TriggerBox("Bell", {2, 1, 0}, {1, 1, 1});
  bell->AddComponent<TriggerProbe>();
  GameObject* npc = GameObject::Create("Npc");
  npc->AddComponent<Rigidbody>()->isKinematic = true;
  GameObject* hand = GameObject::Create("Hand", &npc->transform());
  hand->transform().set_localPosition({0, 1, 0});
  hand->AddComponent<SphereCollider>()->radius = 0.2f;
  w.Steps(3);
  EXPECT_THAT(Events(), IsEmpty());
  for (int i = 1; i <= 10; ++i) {
    // The bell begins at x = 1.5 and the hand has radius 0.2, so they meet beyond x = 1.3: i = 6
    // gives 1.2, still outside, and i = 7 gives 1.4, inside. The last position, 2.0, is the bell's
    // centre.
    hand->transform().set_localPosition({0.2f * i, 1, 0});
    w.Steps(1);
  }
  EXPECT_THAT(Events(), ElementsAre("Bell.Enter(Hand)"));
  hand->transform().set_localPosition({0, 1, 0});
  w.Steps(1);
  EXPECT_THAT(Events(), ElementsAre("Bell.Enter(Hand)", "Bell.Exit(Hand)"));
}

// The order must match kNames in LeaveName, which is indexed by these values.
enum class Leave { Deactivate, DisableCollider, DestroyObject, DestroyCollider, DeactivateTrigger };

class LeaveInsideTest : public ::testing::TestWithParam<Leave> {};

TEST_P(LeaveInsideTest, LeavingTheWorldWhileInsideIsAnExit) {
  PhysicsTestWorld w;
  GameObject* gate = w.TriggerBox("Gate", {0, 1, 0});
  gate->AddComponent<TriggerProbe>();
  GameObject* player = w.SphereBody("Player", {0, 1, 0});
  player->GetComponent<Rigidbody>()->useGravity = false;
  player->AddComponent<TriggerProbe>();
  w.Steps(2);
  // An assertion that stops the test, since an exit means nothing unless the overlap was reported
  // first.
  ASSERT_THAT(Events(), ElementsAre("Gate.Enter(Player)", "Player.Enter(Gate)"));
  Events().clear();
  switch (GetParam()) {
    case Leave::Deactivate:
      player->SetActive(false);
      break;
    case Leave::DisableCollider:
      player->GetComponent<SphereCollider>()->set_enabled(false);
      break;
    case Leave::DestroyObject:
      GameObject::Destroy(player);
      break;
    case Leave::DestroyCollider:
      GameObject::Destroy(player->GetComponent<SphereCollider>());
      break;
    case Leave::DeactivateTrigger:
      gate->SetActive(false);
      break;
  }
  // The player does not move after the switch, so any exit reported now is due to the way it left.
  w.Steps(3);
  switch (GetParam()) {
    case Leave::DisableCollider:
    case Leave::DestroyCollider:
      // The object is still there and hears it too.
      EXPECT_THAT(Events(), ElementsAre("Gate.Exit(Player)", "Player.Exit(Gate)"));
      break;
    case Leave::DeactivateTrigger:
      // The gate is inactive and its own probe hears nothing; only the player, still in the world,
      // is told.
      EXPECT_THAT(Events(), ElementsAre("Player.Exit(Gate)"));
      break;
    default:
      // Deactivate and DestroyObject take the whole player away, probe included, so the gate alone
      // hears the exit.
      EXPECT_THAT(Events(), ElementsAre("Gate.Exit(Player)"));
      break;
  }
  if (GetParam() == Leave::Deactivate) {
    // Back again: a new overlap.
    Events().clear();
    player->SetActive(true);
    w.Steps(2);
    // The player comes back at the same place without having moved. The earlier overlap must have
    // been forgotten, or no enter would be reported here.
    EXPECT_THAT(Events(), ElementsAre("Gate.Enter(Player)", "Player.Enter(Gate)"));
  }
}

std::string LeaveName(const ::testing::TestParamInfo<Leave>& info) {
  static const char* const kNames[] = {"Deactivate", "DisableCollider", "DestroyObject", "DestroyCollider",
                                       "DeactivateTrigger"};
  // A direct index without a range check: a new enumerator needs its name at the same position in
  // the table.
  return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Ways, LeaveInsideTest,
                         ::testing::Values(Leave::Deactivate, Leave::DisableCollider, Leave::DestroyObject,
                                           Leave::DestroyCollider, Leave::DeactivateTrigger),
                         LeaveName);

// Destroys an object in its trigger hook, as a gate that is used up does.
class Destroyer : public Component {
 public:
  // True destroys the object that came in, false the object this component sits on.
  bool destroyOther = true;
  void OnTriggerEnter(Collider& other) override {
    // Recorded before Destroy is called, so the names are read while neither object has been
    // marked by this hook.
    Events().push_back(gameObject().name() + ".Enter(" + other.gameObject().name() + ")");
    GameObject::Destroy(destroyOther ? &other.gameObject() : &gameObject());
  }
  void OnTriggerExit(Collider& other) override {
    Events().push_back(gameObject().name() + ".Exit(" + other.gameObject().name() + ")");
  }
};

TEST(TriggerTest, HooksMayDestroyEitherObjectWhileTheyAreCalled) {
  PhysicsTestWorld w;
  // Two gates the body enters in the same step: the first eats the body, the second itself.
  GameObject* eater = w.TriggerBox("Eater", {0, 1, 0});
  eater->AddComponent<Destroyer>();
  GameObject* vanisher = w.TriggerBox("Vanisher", {0, 1, 0.2f});
  vanisher->AddComponent<Destroyer>()->destroyOther = false;
  GameObject* body = w.SphereBody("Body", {0, 1, 0});
  body->GetComponent<Rigidbody>()->useGravity = false;
  body->AddComponent<TriggerProbe>();
  // These references turn false once their object is gone, which the raw pointers could not show.
  ObjectRef<GameObject> bodyRef(body), vanisherRef(vanisher);
  w.Steps(1);
  EXPECT_FALSE(bodyRef);
  EXPECT_FALSE(vanisherRef);
  // An object on its way out hears nothing more; the others still hear of it, and the eater
  // of its leaving when it goes at the end of the frame.
  EXPECT_THAT(Events(), ElementsAre("Eater.Enter(Body)", "Vanisher.Enter(Body)", "Eater.Exit(Body)"));
  w.Steps(5);
  // The later steps must add nothing: no second exit for the eater, and no call to or about the
  // vanished gate.
  EXPECT_EQ(Events().size(), 3u);
}

}  // namespace
}  // namespace engine::physics_test
