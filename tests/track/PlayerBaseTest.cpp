// PlayerBase: a character finds its animator on itself or below when it wakes, active or later.
#include "track/PlayerBase.h"

#include <gtest/gtest.h>

#include "platform/animation/Animator.h"
#include "platform/object/GameObject.h"
#include "support/TestEngine.h"

namespace cw {
namespace {

using engine::GameObject;

TEST(PlayerBaseTest, TheAnimatorIsTheFirstOnTheObjectOrBelowItWhenItWakes) {
  test::TestEngine te({.packageDir = {}, .useDataDir = false});
  GameObject* man = GameObject::Create("Man");
  man->SetActive(false);
  GameObject* hidden = GameObject::Create("Hidden", &man->transform());
  hidden->SetActive(false);
  hidden->AddComponent<engine::Animator>();  // an inactive part is passed over
  GameObject* model = GameObject::Create("Model", &man->transform());
  auto* animator = GameObject::Create("Rig", &model->transform())->AddComponent<engine::Animator>();
  auto* base = man->AddComponent<PlayerBase>();
  EXPECT_FALSE(base->PAnimator);  // asleep until its object is switched on
  man->SetActive(true);
  EXPECT_EQ(base->PAnimator.Get(), animator);

  // One of its own comes first.
  GameObject* queen = GameObject::Create("Queen");
  queen->SetActive(false);
  GameObject::Create("Model", &queen->transform())->AddComponent<engine::Animator>();
  auto* own = queen->AddComponent<engine::Animator>();
  auto* queenBase = queen->AddComponent<PlayerBase>();
  queen->SetActive(true);
  EXPECT_EQ(queenBase->PAnimator.Get(), own);
}

}  // namespace
}  // namespace cw
