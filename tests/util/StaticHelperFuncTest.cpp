// Float comparison within a tolerance and resetting a child's local transform.
#include "util/StaticHelperFunc.h"

#include <gtest/gtest.h>

#include "platform/object/GameObject.h"
#include "support/TestEngine.h"

namespace cw {
namespace {

// Covers two independent helpers: a pure comparison driven by a table, and a reparenting routine
// run on real game objects while a TestEngine is alive.
TEST(StaticHelperFuncTest, IsEqualWithinTheToleranceInclusive) {
  const struct {
    float val, target, tolerance;
    bool equal;
  } cases[] = {
      {401.5f, 401, 2, true}, {404, 401, 2, false}, {403, 401, 2, true}, {399, 401, 2, true},
      {398.9f, 401, 2, false}, {1, 1, 0, true},     {-1, 1, 2, true},    {1, 1, -1, false},
  };
  // 403 and 399 lie exactly 2 from 401 and pass, 404 lies 3 away and fails. With a tolerance of -1
  // even equal values fail, since a distance of 0 is still greater.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.val << " vs " << c.target << " within " << c.tolerance);
    EXPECT_EQ(StaticHelperFunc::IsEqual(c.val, c.target, c.tolerance), c.equal);
  }
}

TEST(StaticHelperFuncTest, InitLocalTransParentsAndResetsTheLocalValues) {
  test::TestEngine engine{{.packageDir = {}, .useDataDir = false}};
  engine::GameObject* parent = engine::GameObject::Create("Parent");
  parent->transform().set_position({5, 0, 0});
  parent->transform().set_localScale({2, 2, 2});
  engine::GameObject* go = engine::GameObject::Create("Go");
  go->transform().set_position({1, 2, 3});
  go->transform().set_localEulerAngles({0, 90, 0});
  go->transform().set_localScale({3, 3, 3});

  StaticHelperFunc::InitLocalTrans(*go, &parent->transform());
  EXPECT_EQ(go->transform().parent(), &parent->transform());
  EXPECT_EQ(go->transform().localPosition(), engine::Vector3(0));
  EXPECT_EQ(go->transform().localScale(), engine::Vector3(1));
  // A quaternion and its negative are the same rotation, so an absolute w of 1 means no rotation
  // whatever the sign.
  EXPECT_NEAR(std::abs(go->transform().localRotation().w), 1, 1e-6);
  // A local position of 0 puts the child at its parent's x of 5, not at its former 1.
  EXPECT_NEAR(go->transform().position().x, 5, 1e-6);
}

}  // namespace
}  // namespace cw
