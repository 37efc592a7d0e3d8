// Transform: parenting, sibling order, paths, and the world/local conversions with rotation and
// scale in the world's left-handed conventions.
#include "platform/object/Transform.h"

#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/scene/Scene.h"
#include "support/TestEngine.h"

namespace engine {
namespace {

// Absolute tolerance per component. Callers that compare degrees or long chains of products pass a
// looser 1e-3, because rounding errors grow there.
constexpr float kTol = 1e-4f;

// Plain component comparison with no wrap-around for angles: 359.9999 against 0 would fail, so
// expected Euler angles have to be written in the range the getters return.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tol = kTol) {
  EXPECT_NEAR(actual.x, expected.x, tol) << "x";
  EXPECT_NEAR(actual.y, expected.y, tol) << "y";
  EXPECT_NEAR(actual.z, expected.z, tol) << "z";
}

// Same rotation (q and -q are the same turn).
void ExpectSameRotation(const Quaternion& a, const Quaternion& b) {
  // For unit quaternions the dot product is the cosine of half the angle between them, so 1 or -1
  // means the same turn. The 1e-5 slack lets through about half a degree. Inputs must be unit
  // length, or the length itself moves the result.
  EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f);
}

class TransformTest : public ::testing::Test {
 protected:
  // Built before each test body and destroyed after it, so the objects the tests create without
  // deleting them live inside this engine's lifetime.
  cw::test::TestEngine te_{{.packageDir = {}, .useDataDir = false}};
  // A parent moved, turned 90 degrees about y and scaled by 2.
  Transform& MovedParent() {
    GameObject* p = GameObject::Create("Parent");
    p->transform().set_localPosition({10, 0, 0});
    p->transform().set_localEulerAngles({0, 90, 0});
    p->transform().set_localScale({2, 2, 2});
    return p->transform();
  }
};

TEST_F(TransformTest, ChildWorldPoseComposesThroughTheParent) {
  Transform& parent = MovedParent();
  GameObject* child = GameObject::Create("Child", &parent);
  child->transform().set_localPosition({0, 0, 1});  // one unit along the parent's forward, i.e. world +x
  // Local (0,0,1) is scaled by 2 to (0,0,2), turned about y onto (2,0,0), then moved by 10 along x
  // to (12,0,0).
  ExpectNear(child->transform().position(), {12, 0, 0});
  ExpectNear(child->transform().forward(), {1, 0, 0});
  ExpectNear(child->transform().lossyScale(), {2, 2, 2});

  // The world setter has to undo the parent. The offset from (10,0,0) is (0,0,-4), turned back by
  // 90 degrees it is (4,0,0), and divided by the scale of 2 it is (2,0,0).
  child->transform().set_position({10, 0, -4});
  ExpectNear(child->transform().localPosition(), {2, 0, 0});
  child->transform().set_rotation(math::Identity());
  // A world rotation of none under a parent turned by 90 needs a local turn of -90, which reads
  // back as 270.
  ExpectNear(child->transform().localEulerAngles(), {0, 270, 0});
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseOrTheLocalValues) {
  Transform& parent = MovedParent();
  GameObject* a = GameObject::Create("A");
  a->transform().set_position({1, 2, 3});
  a->transform().set_eulerAngles({0, 0, 30});
  GameObject* b = GameObject::Create("B");
  b->transform().set_position({1, 2, 3});

  // To keep a world scale of 1 under a parent scaled by 2, the local scale has to become 0.5;
  // position and rotation are likewise rewritten in the parent's terms.
  a->transform().SetParent(&parent, true);
  ExpectNear(a->transform().position(), {1, 2, 3});
  ExpectNear(a->transform().eulerAngles(), {0, 0, 30}, 1e-3f);
  ExpectNear(a->transform().lossyScale(), {1, 1, 1});

  b->transform().SetParent(&parent, false);
  ExpectNear(b->transform().localPosition(), {1, 2, 3});
  // With the local values kept, the object jumps in the world: (1,2,3) scales to (2,4,6), turns to
  // (6,4,-2) and moves to (16,4,-2).
  ExpectNear(b->transform().position(), parent.TransformPoint({1, 2, 3}));

  // Back to the root keeping the world pose.
  a->transform().SetParent(nullptr);
  ExpectNear(a->transform().localPosition(), {1, 2, 3});
  // An object that returns to the top joins the end of the scene's root list; it does not get its
  // old place back.
  EXPECT_EQ(a->scene()->RootIndexOf(a), a->scene()->rootCount() - 1);
}

// World values are kept between reads: every change on the chain above (a local value, a world
// setter, a new parent, a reset) shows in a grandchild read before and after it.
TEST_F(TransformTest, KeptWorldValuesFollowEveryChangeAboveThem) {
  Transform& root = GameObject::Create("Root")->transform();
  Transform& mid = GameObject::Create("Mid")->transform();
  Transform& leaf = GameObject::Create("Leaf")->transform();
  mid.SetParent(&root, false);
  leaf.SetParent(&mid, false);
  leaf.set_localPosition({0, 0, 1});
  Transform& other = MovedParent();
  // The steps run in this order on the same transforms, once for each kind of read, and nothing is
  // reset between passes. The expected pose is therefore worked out afresh after each step instead
  // of being written in the table.
  struct Step {
    const char* what;
    std::function<void()> change;
  } steps[] = {
      {"root turned", [&] { root.set_localEulerAngles({0, 90, 0}); }},
      {"root moved", [&] { root.set_localPosition({5, 0, 0}); }},
      {"mid scaled", [&] { mid.set_localScale({3, 3, 3}); }},
      {"mid rotated", [&] { mid.set_localRotation(math::Euler({90, 0, 0})); }},
      {"mid placed in the world", [&] { mid.set_position({1, 2, 3}); }},
      {"root turned in the world", [&] { root.set_rotation(math::Euler({0, 0, 45})); }},
      {"mid under another parent", [&] { mid.SetParent(&other, false); }},
      {"the other parent reset", [&] { other.ResetLocal(); }},
      {"mid back at the top", [&] { mid.SetParent(nullptr, true); }},
  };
  // The same pose worked out from the local values alone.
  const auto expected = [&] {
    // Ancestors are put in front, so the chain runs from the root down and matrices multiply left
    // to right. Only local getters and parent() are used, which keeps the world values under test
    // out of the expected result. For example, after the first two steps the leaf's (0,0,1) is
    // turned to (1,0,0) and moved to (6,0,0).
    Matrix4 m(1.0f);
    Quaternion q = math::Identity();
    std::vector<const Transform*> chain;
    for (const Transform* t = &leaf; t; t = t->parent()) chain.insert(chain.begin(), t);
    for (const Transform* t : chain) {
      m = m * glm::translate(Matrix4(1.0f), t->localPosition()) * glm::mat4_cast(t->localRotation()) *
          glm::scale(Matrix4(1.0f), t->localScale());
      q = q * t->localRotation();
    }
    return std::make_pair(Vector3(m * Vector4(0, 0, 0, 1)), q);
  };
  // Read only the rotation before each change, then only the position, then only the inverse:
  // each kept apart.
  for (const char* read : {"rotation", "position", "inverse"}) {
    for (const Step& step : steps) {
      SCOPED_TRACE(std::string(step.what) + ", " + read + " read");
      // Comparing with a std::string compares the text; two const char pointers would compare
      // addresses.
      if (read == std::string("rotation")) (void)leaf.rotation();
      else if (read == std::string("position")) (void)leaf.position();
      else (void)leaf.InverseTransformPoint({0, 0, 0});
      // The read just above has filled one kept value, so a change that fails to mark that value
      // as out of date shows up in the checks below.
      step.change();
      const auto [position, rotation] = expected();
      ExpectSameRotation(leaf.rotation(), rotation);
      ExpectNear(leaf.position(), position);
      ExpectNear(leaf.TransformPoint({0, 0, 0}), position);
      ExpectNear(leaf.InverseTransformPoint(position), {0, 0, 0});
    }
  }
}

TEST_F(TransformTest, SetParentRefusesCycles) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B", &a->transform());
  // B is already below A, so this would close a loop, and the next call would make A its own
  // parent. Both must leave the hierarchy untouched, since walks that follow parent() until null
  // would otherwise never end.
  a->transform().SetParent(&b->transform());
  a->transform().SetParent(&a->transform());
  EXPECT_EQ(a->transform().parent(), nullptr);
  EXPECT_EQ(b->transform().parent(), &a->transform());
}

TEST_F(TransformTest, ChildrenKeepSiblingOrder) {
  GameObject* root = GameObject::Create("Root");
  Transform& r = root->transform();
  GameObject* a = GameObject::Create("A", &r);
  GameObject* b = GameObject::Create("B", &r);
  GameObject* c = GameObject::Create("C", &r);
  auto names = [&r] {
    std::string s;
    for (Transform* t : r.children()) s += t->gameObject().name();
    return s;
  };
  EXPECT_EQ(names(), "ABC");
  c->transform().SetAsFirstSibling();
  EXPECT_EQ(names(), "CAB");
  c->transform().SetAsLastSibling();
  EXPECT_EQ(names(), "ABC");
  // The index is the place the child ends up in: taking A out of ABC leaves BC, and putting it
  // back at 1 gives BAC.
  a->transform().SetSiblingIndex(1);
  EXPECT_EQ(names(), "BAC");
  EXPECT_EQ(a->transform().GetSiblingIndex(), 1);
  EXPECT_EQ(r.GetChild(2), &c->transform());
  // An index past either end gives null, so callers can probe without checking the count first.
  EXPECT_EQ(r.GetChild(3), nullptr);
  EXPECT_EQ(r.GetChild(-1), nullptr);
  // An index beyond the end is clamped to the last place, turning BAC into ACB.
  b->transform().SetSiblingIndex(99);
  EXPECT_EQ(names(), "ACB");

  // Roots have an order in their scene too.
  GameObject* other = GameObject::Create("Other");
  // Only the two roots are counted here; A, B and C belong to Root's own list.
  EXPECT_EQ(other->transform().GetSiblingIndex(), 1);
  other->transform().SetAsFirstSibling();
  EXPECT_EQ(other->transform().GetSiblingIndex(), 0);
  EXPECT_EQ(root->transform().GetSiblingIndex(), 1);
}

TEST_F(TransformTest, FindWalksAPathOfNamesIncludingInactiveOnes) {
  GameObject* root = GameObject::Create("Root");
  GameObject* a = GameObject::Create("A", &root->transform());
  GameObject* b = GameObject::Create("B", &a->transform());
  // Switching A off also makes B inactive in the hierarchy, yet the lookups below must still pass
  // through A and reach B.
  a->SetActive(false);
  EXPECT_EQ(root->transform().Find("A/B"), &b->transform());
  EXPECT_EQ(root->transform().Find("A"), &a->transform());
  // Each name is matched against direct children only, so a grandchild needs its full path.
  EXPECT_EQ(root->transform().Find("B"), nullptr);
  EXPECT_EQ(root->transform().Find("A/C"), nullptr);
  // GetPath includes the topmost object's name, while the path given to Find starts below the
  // transform it is called on.
  EXPECT_EQ(b->transform().GetPath(), "Root/A/B");
  EXPECT_TRUE(b->transform().IsChildOf(&root->transform()));
  EXPECT_FALSE(root->transform().IsChildOf(&b->transform()));
  EXPECT_EQ(b->transform().root(), &root->transform());
}

TEST_F(TransformTest, PointAndDirectionConversionsRoundTrip) {
  Transform& parent = MovedParent();
  GameObject* child = GameObject::Create("Child", &parent);
  child->transform().set_localPosition({1, 0, 0});
  child->transform().set_localEulerAngles({90, 0, 0});
  child->transform().set_localScale({1, 3, 1});
  Transform& t = child->transform();

  // A local point (0,1,0) is scaled to (0,3,0), turned about x by 90 to (0,0,3), moved by (1,0,0),
  // then in the parent: scaled by 2 to (2,0,6), turned about y by 90 to (6,0,-2), moved to (16,0,-2).
  ExpectNear(t.TransformPoint({0, 1, 0}), {16, 0, -2});
  ExpectNear(t.InverseTransformPoint({16, 0, -2}), {0, 1, 0});
  const Vector3 p{0.3f, -2.0f, 7.5f};
  ExpectNear(t.InverseTransformPoint(t.TransformPoint(p)), p);
  // Directions ignore scale and position.
  ExpectNear(t.TransformDirection({0, 1, 0}), {1, 0, 0});
  ExpectNear(t.InverseTransformDirection({1, 0, 0}), {0, 1, 0});
  ExpectNear(Vector3(t.worldToLocalMatrix() * t.localToWorldMatrix() * Vector4(p, 1)), p);
}

TEST_F(TransformTest, LookAtTurnsForwardTowardsTheTargetWithUpKeptUp) {
  GameObject* eye = GameObject::Create("Eye");
  GameObject* target = GameObject::Create("Target");
  eye->transform().set_position({0, 5, 0});
  target->transform().set_position({3, 5, 4});
  // The offset to the target is (3,0,4), of length 5, which gives the forward (0.6,0,0.8).
  eye->transform().LookAt(target->transform());
  ExpectNear(eye->transform().forward(), {0.6f, 0, 0.8f});
  ExpectNear(eye->transform().up(), {0, 1, 0});
  // Left-handed: right is up x forward.
  ExpectNear(eye->transform().right(), {0.8f, 0, -0.6f});

  // Forward is now parallel to world up, so up x forward is zero and cannot supply a right axis.
  // Just the forward is checked, because the roll about it is open.
  eye->transform().LookAt(Vector3{0, 0, 0});  // straight down
  ExpectNear(eye->transform().forward(), {0, -1, 0});
  // Looking at its own position changes nothing.
  const Quaternion before = eye->transform().rotation();
  // The direction has zero length here and cannot be normalised, so the rotation has to stay as it
  // is.
  eye->transform().LookAt(eye->transform().position());
  ExpectSameRotation(eye->transform().rotation(), before);
}

TEST_F(TransformTest, EulerAnglesReadBackInZeroTo360) {
  GameObject* go = GameObject::Create("A");
  // At a pitch of 90 degrees either way, yaw and roll turn about the same axis and many pairs
  // describe one pose. The read-back is expected to settle on zero for both.
  go->transform().set_localEulerAngles({-90, 0, 0});
  ExpectNear(go->transform().localEulerAngles(), {270, 0, 0}, 1e-3f);
  go->transform().set_eulerAngles({0, -45, 370});
  ExpectNear(go->transform().eulerAngles(), {0, 315, 10}, 1e-3f);
  // Rotate turns about the object's own axes, so the new turn multiplies on the right of the old
  // one.
  go->transform().Rotate({0, 90, 0});
  ExpectNear(go->transform().forward(), math::Euler({0, 315, 10}) * math::Euler({0, 90, 0}) * math::kForward);
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDeactivatesTheChild) {
  GameObject* off = GameObject::Create("Off");
  off->SetActive(false);
  GameObject* a = GameObject::Create("A");
  // A's own active flag is never touched: only the parent's state makes it inactive, which is why
  // moving back to the top is enough to make it active again.
  a->transform().SetParent(&off->transform());
  EXPECT_FALSE(a->activeInHierarchy());
  a->transform().SetParent(nullptr);
  EXPECT_TRUE(a->activeInHierarchy());
}

// World values are kept between reads: every change to a local value, of the transform itself
// or of any ancestor, and every change of parent, must show in the next read of a descendant.
TEST_F(TransformTest, WorldValuesFollowEveryChangeUpTheChain) {
  Transform& a = GameObject::Create("A")->transform();
  Transform& b = GameObject::Create("B", &a)->transform();
  Transform& c = GameObject::Create("C", &b)->transform();
  Transform& other = MovedParent();
  // An offset from the middle transform's origin makes turns and scales above it visible in this
  // position.
  c.set_localPosition({0, 1, 2});
  // The world pose from scratch: the local matrices composed up the chain.
  auto fromScratch = [](const Transform& t) {
    // Walks from the transform up to its root, so each ancestor multiplies on the left. The
    // rotation is carried apart from the matrix because an uneven scale above a turned child skews
    // the matrix, and no clean rotation could be taken from it.
    Matrix4 m(1.0f);
    Quaternion q = math::Identity();
    for (const Transform* at = &t; at; at = at->parent()) {
      m = glm::translate(Matrix4(1.0f), at->localPosition()) * glm::mat4_cast(at->localRotation()) *
          glm::scale(Matrix4(1.0f), at->localScale()) * m;
      q = at->localRotation() * q;
    }
    return std::pair{m, q};
  };
  // Order matters: each change starts from the state the previous ones left. Moving the other
  // parent, for instance, reaches the leaf only because the middle was put under it one step
  // earlier.
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"local position of the root", [&] { a.set_localPosition({3, 0, 0}); }},
      {"local rotation of the middle", [&] { b.set_localRotation(math::Euler({0, 90, 0})); }},
      {"local scale of the root", [&] { a.set_localScale({2, 1, 3}); }},
      {"local euler angles of the root", [&] { a.set_localEulerAngles({10, 20, 30}); }},
      {"world position of the middle", [&] { b.set_position({-1, 5, 2}); }},
      {"world rotation of the middle", [&] { b.set_rotation(math::Euler({0, 0, 45})); }},
      {"rotate of the root", [&] { a.Rotate({0, 30, 0}); }},
      {"pose of the middle", [&] { b.SetPositionAndRotation({1, 1, 1}, math::Euler({5, 0, 0})); }},
      {"reset of the root", [&] { a.ResetLocal(); }},
      {"middle under another parent, world pose kept", [&] { b.SetParent(&other, true); }},
      {"the other parent moved", [&] { other.set_localPosition({0, -2, 7}); }},
      {"middle back under the root, local values kept", [&] { b.SetParent(&a, false); }},
      {"middle to the scene root", [&] { b.SetParent(nullptr, true); }},
  };
  for (const auto& [what, change] : changes) {
    (void)c.position();
    (void)c.rotation();
    change();
    SCOPED_TRACE(what);
    const auto [m, q] = fromScratch(c);
    // GLM stores matrices by column, so the fourth column is the translation.
    ExpectNear(c.position(), Vector3(m[3]), 1e-3f);
    ExpectNear(c.TransformPoint({1, 2, 3}), Vector3(m * Vector4(1, 2, 3, 1)), 1e-3f);
    // Products of many quaternions drift from unit length, which the dot product test would take
    // for a difference in angle.
    ExpectSameRotation(c.rotation(), glm::normalize(q));
  }
}

}  // namespace
}  // namespace engine
