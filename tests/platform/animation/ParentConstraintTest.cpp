// ParentConstraint: a part that is not the bone's child follows the bone's world pose with its
// offsets after the frame's animation, keeps its own scale, waits without a source, and is set
// up from a template by reference.
#include "platform/animation/ParentConstraint.h"

#include <gtest/gtest.h>

#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/resources/Prefab.h"
#include "platform/resources/Resources.h"
#include "support/TestEngine.h"

namespace engine {
namespace {

// Builds small hierarchies with a ParentConstraint on an object outside the bone's own subtree,
// poses the bone and compares world poses. The bone's pose is set first, then te_.Step() runs a
// frame in which the constraint places the part, and only then is the part read. The template test
// reads its part without a step, because there the placement happens during instantiation. The two
// helpers compare within a tolerance, since composed rotations leave rounding errors.
void ExpectNear(const Vector3& a, const Vector3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// A quaternion and its negation are the same rotation, so the sign of the dot product is dropped:
// identity against its negation gives -1 and still passes. For unit quaternions the dot is the
// cosine of half the angle between them, so 1e-4 lets through about 1.6 degrees.
void ExpectSameRotation(const Quaternion& a, const Quaternion& b) {
  EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-4f);
}

class ParentConstraintTest : public ::testing::Test {
 protected:
  cw::test::TestEngine te_{cw::test::TestEngineOptions{.packageDir = {}, .useDataDir = false}};
};

TEST_F(ParentConstraintTest, APartFollowsAMovingBoneWithItsOffsets) {
  GameObject* model = GameObject::Create("Model");
  GameObject* hips = GameObject::Create("Hips", &model->transform());
  GameObject* bone = GameObject::Create("Arm", &hips->transform());
  bone->transform().set_localPosition({0.3f, 1.2f, 0});
  // Cloth and Hips are separate branches under Model, so turning the hips can't reach Sleeve
  // through the hierarchy. Only the constraint can carry it along.
  GameObject* outfit = GameObject::Create("Cloth", &model->transform());
  GameObject* part = GameObject::Create("Sleeve", &outfit->transform());
  part->transform().set_localScale({0.1f, 0.4f, 0.1f});
  auto* c = part->AddComponent<ParentConstraint>();
  c->source = &bone->transform();
  c->translationOffset = {0, -0.2f, 0.05f};
  c->rotationOffset = {0, 0, 90};

  // Whatever moves the bones during the frame (a clip, a script), the part is on it afterwards.
  model->transform().set_position({5, 0, 2});
  model->transform().set_eulerAngles({0, 90, 0});
  hips->transform().set_localEulerAngles({30, 0, 0});
  te_.Step();

  // A reference, not a copy: after the second step the same b gives the bone's new pose.
  const Transform& b = bone->transform();
  ExpectNear(part->transform().position(), b.position() + b.rotation() * Vector3(0, -0.2f, 0.05f));
  ExpectSameRotation(part->transform().rotation(), b.rotation() * math::Euler({0, 0, 90}));
  EXPECT_EQ(part->transform().localScale(), Vector3(0.1f, 0.4f, 0.1f));

  // A second pose shows that the part is placed again in a later frame, not just once.
  hips->transform().set_localEulerAngles({-45, 10, 0});
  bone->transform().set_localPosition({0.3f, 1.5f, 0.2f});
  te_.Step();
  ExpectNear(part->transform().position(), b.position() + b.rotation() * Vector3(0, -0.2f, 0.05f));
  ExpectSameRotation(part->transform().rotation(), b.rotation() * math::Euler({0, 0, 90}));
}

TEST_F(ParentConstraintTest, AScaledCharacterKeepsThePartOnItsBone) {
  GameObject* root = GameObject::Create("Root");
  root->transform().set_localScale({2, 2, 2});
  GameObject* bone = GameObject::Create("Head", &root->transform());
  // The root's scale puts the bone at y = 2 * 1 = 2 and also stretches the 0.5 offset to 1, which
  // gives the expected 3. An unscaled offset would end at 2.5.
  bone->transform().set_localPosition({0, 1, 0});
  GameObject* part = GameObject::Create("Tiara", &root->transform());
  auto* c = part->AddComponent<ParentConstraint>();
  c->source = &bone->transform();
  c->translationOffset = {0, 0.5f, 0};
  te_.Step();
  ExpectNear(part->transform().position(), {0, 3, 0});
}

TEST_F(ParentConstraintTest, WithoutASourceThePartStaysAndAGoneBoneIsHarmless) {
  GameObject* part = GameObject::Create("Part");
  part->transform().set_position({1, 2, 3});
  auto* c = part->AddComponent<ParentConstraint>();
  te_.Step();
  ExpectNear(part->transform().position(), {1, 2, 3});

  GameObject* bone = GameObject::Create("Bone");
  bone->transform().set_position({4, 0, 0});
  c->source = &bone->transform();
  te_.Step();
  ExpectNear(part->transform().position(), {4, 0, 0});
  GameObject::Destroy(bone);
  // The part keeps the last place it was given, not its earlier {1, 2, 3}.
  te_.Step(2);
  ExpectNear(part->transform().position(), {4, 0, 0});
}

TEST_F(ParentConstraintTest, ATemplateSetsItUpByReference) {
  cw::test::TestPackage pkg;
  pkg.AddTemplate("Doll", R"({"object": {"name": "Doll", "children": [
    {"name": "Bone", "position": [0, 2, 0], "rotation": [0, 90, 0]},
    {"name": "Cloth", "children": [{"name": "Hat", "components": [{"type": "ParentConstraint", "fields": {
      "source": {"ref": "Doll/Bone"}, "translationOffset": [0, 0, 1], "rotationOffset": [10, 0, 0]}}]}]}]}})");
  Resources::SetRoot(pkg.path() / "Resources");
  auto prefab = Resources::Load<Prefab>("Doll");
  ASSERT_TRUE(prefab);
  // Bone's 90 degrees around y turn the offset (0, 0, 1) into (1, 0, 0), so Hat belongs at (0, 2,
  // 0) + (1, 0, 0) = (1, 2, 0).
  GameObject* doll = GameObject::Instantiate(*prefab);
  ASSERT_TRUE(doll);
  Transform* hat = doll->transform().Find("Cloth/Hat");
  ASSERT_TRUE(hat);
  auto* c = hat->GetComponent<ParentConstraint>();
  ASSERT_TRUE(c);
  // The reference has to resolve to the Bone of this instance, so it is compared by pointer with
  // the one found under doll.
  EXPECT_EQ(c->source.Get(), doll->transform().Find("Bone"));
  EXPECT_EQ(c->rotationOffset, Vector3(10, 0, 0));
  // Placed as soon as it is enabled, so the first drawn frame is right.
  ExpectNear(hat->position(), {1, 2, 0});
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The offset's rotation is kept between frames: an offset changed at run time (a designer's
// tweak, a script) must take effect at the next placement, and going back must go back.
TEST(ParentConstraintOffsetTest, AChangedRotationOffsetTakesEffectAtTheNextPlacement) {
  cw::test::TestEngine te{cw::test::TestEngineOptions{.packageDir = {}, .useDataDir = false}};
  GameObject* bone = GameObject::Create("Bone");
  bone->transform().set_eulerAngles({10, 20, 30});
  GameObject* part = GameObject::Create("Part");
  auto* c = part->AddComponent<ParentConstraint>();
  c->source = &bone->transform();
  const Vector3 offsets[] = {{0, 0, 90}, {0, 0, 90}, {45, 0, 0}, {0, -30, 5}, {0, 0, 90}, {0, 0, 0}, {-0.0f, 0, 0}};
  for (const Vector3& offset : offsets) {
    SCOPED_TRACE(std::to_string(offset.x) + " " + std::to_string(offset.y) + " " + std::to_string(offset.z));
    c->rotationOffset = offset;
    te.Step();
    const Quaternion expected = glm::normalize(bone->transform().rotation() * math::Euler(offset));
    EXPECT_NEAR(std::abs(glm::dot(part->transform().rotation(), expected)), 1.0f, 1e-6f);
  }
}

}  // namespace
}  // namespace engine
