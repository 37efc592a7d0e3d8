// StageEndMultiple: a finish block labels itself with its multiplier and finds its own pillar.
#include "track/StageEndMultiple.h"

#include <gtest/gtest.h>

#include "platform/object/GameObject.h"
#include "platform/ui/TextMesh.h"
#include "support/TestEngine.h"

namespace cw {
namespace {

using engine::GameObject;

class StageEndMultipleTest : public ::testing::Test {
 protected:
  test::TestEngine te_{{.packageDir = {}, .useDataDir = false}};
};

TEST_F(StageEndMultipleTest, TheLabelReadsSpaceTimesAndTheMultiplier) {
  GameObject* block = GameObject::Create("Block10");
  GameObject* top = GameObject::Create("Top", &block->transform());
  auto* label = GameObject::Create("Label", &top->transform())->AddComponent<engine::TextMesh>();
  GameObject* cube = GameObject::Create("Cube", &block->transform());
  auto* stage = block->AddComponent<StageEndMultiple>();
  stage->Multiple = 10;
  te_.Step();
  EXPECT_EQ(label->text, " \u00d710");  // the multiplication sign, not the letter x
  EXPECT_EQ(stage->TextMesh.Get(), label);
  EXPECT_EQ(stage->CubeTr.Get(), &cube->transform());
}

TEST_F(StageEndMultipleTest, OnlyADirectChildNamedCubeIsThePillar) {
  GameObject* block = GameObject::Create("Block");
  GameObject* deco = GameObject::Create("Deco", &block->transform());
  GameObject::Create("Cube", &deco->transform());  // some decoration's cube, not the pillar
  auto* stage = block->AddComponent<StageEndMultiple>();
  te_.Step();
  EXPECT_FALSE(stage->CubeTr);
  EXPECT_FALSE(stage->TextMesh);  // no label: nothing to write, nothing said

}

}  // namespace
}  // namespace cw
