// Ray casts: nearest hit, every hit sorted by distance, length limits and layer masks.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsTestWorld.h"
#include "platform/physics/RaycastHit.h"

namespace engine::physics_test {
namespace {

class RaycastTest : public ::testing::Test {
 protected:
  void SetUp() override {
    road_ = w_.Slab("Road", 0.0f);
    // Something nearer the ray's start on another layer: a sign above the road.
    sign_ = GameObject::Create("Sign");
    sign_->transform().set_position({0, 5, 0});
    sign_->AddComponent<BoxCollider>()->size = {2, 1, 2};
    gate_ = w_.TriggerBox("Gate", {0, 8, 0}, {2, 1, 2});
  }
  PhysicsTestWorld w_;
  GameObject* road_ = nullptr;
  GameObject* sign_ = nullptr;
  GameObject* gate_ = nullptr;
  const Vector3 from_{0, 15, 0};
  const Vector3 down_{0, -1, 0};
};

TEST_F(RaycastTest, TheRoadMaskIgnoresANearerColliderOnAnotherLayer) {
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(from_, down_, hit, 100.0f, LayerMask::GetMask({"Road"})));
  EXPECT_EQ(hit.collider, road_->GetComponent<BoxCollider>());
  EXPECT_EQ(hit.transform(), &road_->transform());
  EXPECT_EQ(hit.rigidbody(), nullptr);
  EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
  EXPECT_NEAR(hit.distance, 15.0f, 1e-4f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-5f);

  // Without a mask the nearest is the trigger (rays see triggers), then the sign.
  ASSERT_TRUE(Physics::Raycast(from_, down_, hit));
  EXPECT_EQ(hit.collider, gate_->GetComponent<BoxCollider>());
  EXPECT_NEAR(hit.distance, 6.5f, 1e-4f);
  EXPECT_FALSE(Physics::Raycast(from_, down_, hit, 100.0f, LayerMask::GetMask({"Water"})));
}

TEST_F(RaycastTest, RaycastAllReturnsEveryHitNearestFirstWithinTheLength) {
  auto hits = Physics::RaycastAll(from_, down_ * 3.0f);  // the direction's length does not matter
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].transform(), &gate_->transform());
  EXPECT_EQ(hits[1].transform(), &sign_->transform());
  EXPECT_EQ(hits[2].transform(), &road_->transform());
  EXPECT_NEAR(hits[1].distance, 9.5f, 1e-4f);

  EXPECT_EQ(Physics::RaycastAll(from_, down_, 10.0f).size(), 2u);  // the road is 15 away
  EXPECT_EQ(Physics::RaycastAll(from_, down_, 14.99f).size(), 2u);
  EXPECT_EQ(Physics::RaycastAll(from_, down_, 15.01f).size(), 3u);
  EXPECT_FALSE(Physics::Raycast(from_, down_, 6.0f));
  EXPECT_TRUE(Physics::RaycastAll(from_, {0, 1, 0}).empty());  // nothing above
  EXPECT_TRUE(Physics::RaycastAll(from_, {0, 0, 0}).empty());
}

TEST_F(RaycastTest, IgnoreRaycastIsSkippedByDefaultAndTriggersOnRequest) {
  sign_->set_layer(LayerMask::NameToLayer("Ignore Raycast"));
  auto hits = Physics::RaycastAll(from_, down_);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[1].transform(), &road_->transform());
  EXPECT_EQ(Physics::RaycastAll(from_, down_, Physics::kInfinity, Physics::AllLayers).size(), 3u);
  Physics::queriesHitTriggers = false;
  EXPECT_EQ(Physics::RaycastAll(from_, down_).size(), 1u);
}

TEST_F(RaycastTest, RaysSeeObjectsWhereTheyAreNowAndStartingInsideIsNoHit) {
  // Moved since the last step, and a body that fell: both are where the transforms say.
  sign_->transform().set_position({10, 5, 0});
  GameObject* ball = w_.SphereBody("Ball", {-5, 6, 0});
  w_.Steps(100);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({10, 15, 0}, down_, hit));
  EXPECT_EQ(hit.transform(), &sign_->transform());
  ASSERT_TRUE(Physics::Raycast({-5, 15, 0}, down_, hit));
  EXPECT_EQ(hit.transform(), &ball->transform());
  EXPECT_EQ(hit.rigidbody(), ball->GetComponent<Rigidbody>());
  EXPECT_NEAR(hit.point.y, 1.0f, 0.03f);
  ASSERT_TRUE(Physics::Raycast({0, -0.5f, 0}, down_, hit, 100.0f, Physics::AllLayers) == false);
}

struct ShapeCase {
  const char* name;
  Vector3 origin, direction;
  float distance;
  Vector3 normal;
};

class ShapeRayTest : public ::testing::TestWithParam<ShapeCase> {};

// A capsule along x (radius 0.5, 3 long) and a rotated, scaled box meet rays where they should.
TEST_P(ShapeRayTest, RaysMeetTheShapesSurfaces) {
  PhysicsTestWorld w;
  GameObject* capsule = GameObject::Create("Capsule");
  capsule->transform().set_position({0, 0, 10});
  auto* c = capsule->AddComponent<CapsuleCollider>();
  c->direction = 0;
  c->radius = 0.5f;
  c->height = 3;
  GameObject* box = GameObject::Create("Box");
  box->transform().set_position({0, 0, -10});
  box->transform().set_localEulerAngles({0, 45, 0});
  box->transform().set_localScale({2, 1, 2});
  box->AddComponent<BoxCollider>()->center = {0, 0.5f, 0};
  RaycastHit hit;
  const ShapeCase& k = GetParam();
  ASSERT_TRUE(Physics::Raycast(k.origin, k.direction, hit));
  EXPECT_NEAR(hit.distance, k.distance, 1e-4f);
  EXPECT_NEAR(hit.normal.x, k.normal.x, 1e-4f);
  EXPECT_NEAR(hit.normal.y, k.normal.y, 1e-4f);
  EXPECT_NEAR(hit.normal.z, k.normal.z, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShapeRayTest,
    ::testing::Values(ShapeCase{"CapsuleSide", {0.7f, 5, 10}, {0, -1, 0}, 4.5f, {0, 1, 0}},
                      ShapeCase{"CapsuleEnd", {5, 0, 10}, {-1, 0, 0}, 3.5f, {1, 0, 0}},
                      ShapeCase{"CapsuleRoundEnd", {1.0f + 0.3f, 5, 10}, {0, -1, 0}, 5.0f - 0.4f, {0.6f, 0.8f, 0}},
                      // The box is 2 x 1 x 2 turned 45 degrees: a corner points along +x; just beside it the
                      // ray meets the face turned towards +x+z.
                      ShapeCase{"BoxCornerFace",
                                {5, 0.5f, -9.9f},
                                {-1, 0, 0},
                                5.0f - (std::sqrt(2.0f) - 0.1f),
                                {0.7071068f, 0, 0.7071068f}},
                      ShapeCase{"BoxTopRaisedByCenter", {0, 5, -10}, {0, -1, 0}, 4.0f, {0, 1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::physics_test
