// ParticleSystem: bursts and rates emit the counts they promise, particles die at the end of
// their lifetime, a one-shot system stops by itself, and Play/Stop/Clear reach the children.
#include "platform/particles/ParticleSystem.h"

#include <gtest/gtest.h>

#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "support/TestEngine.h"

namespace engine {
namespace {

class ParticleSystemTest : public ::testing::Test {
 protected:
  cw::test::TestEngine te_{cw::test::TestEngineOptions{.packageDir = {}, .useDataDir = false}};
  ParticleSystem* Make(const char* name = "Fx", Transform* parent = nullptr) {
    auto* go = GameObject::Create(name, parent);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->Stop(false, true);
    return ps;
  }
  static void Run(ParticleSystem* ps, float seconds, float step = 0.01f) {
    for (float t = 0; t < seconds - 1e-6f; t += step) ps->Simulate(step);
  }
};

TEST_F(ParticleSystemTest, AOneShotEmitsItsBurstAndRateThenStops) {
  ParticleSystem* ps = Make();
  ps->loop = false;
  ps->duration = 0.5f;
  ps->startLifetime = 10;
  ps->rateOverTime = 20;
  ps->burstCount = 7;
  ps->Play();
  EXPECT_TRUE(ps->isPlaying());
  Run(ps, 0.8f);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 7 + 10);  // the burst, then 20/s for half a second
  EXPECT_TRUE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, ParticlesFlyOutAlongTheConeAndDieAtTheirLifetime) {
  ParticleSystem* ps = Make();
  ps->transform().set_eulerAngles({-90, 0, 0});  // +z turned to point up
  ps->coneAngle = 0;
  ps->startSpeed = 4;
  ps->startLifetime = 0.5f;
  ps->Play();
  ps->Emit(3);
  ps->Stop();
  ps->Simulate(0.25f);
  ASSERT_EQ(ps->particleCount(), 3);
  for (const Particle& p : ps->particles()) {
    EXPECT_NEAR(p.position.y, 1.0f, 1e-4f);
    EXPECT_NEAR(p.position.x, 0.0f, 1e-4f);
  }
  ps->Simulate(0.3f);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, ALoopingSystemKeepsBurstingEachCycle) {
  ParticleSystem* ps = Make();
  ps->duration = 0.2f;
  ps->rateOverTime = 0;
  ps->burstCount = 2;
  ps->startLifetime = 100;
  ps->Play();
  Run(ps, 1.0f);
  EXPECT_EQ(ps->particleCount(), 10);
  EXPECT_TRUE(ps->isPlaying());
  ps->maxParticles = 11;
  Run(ps, 1.0f);
  EXPECT_EQ(ps->particleCount(), 11);
}

TEST_F(ParticleSystemTest, PlayStopAndClearReachTheChildren) {
  ParticleSystem* parent = Make("Burst");
  ParticleSystem* child = Make("Sparks", &parent->transform());
  child->burstCount = 4;
  child->loop = false;
  parent->Play();
  EXPECT_TRUE(child->isPlaying());
  child->Simulate(0.01f);
  EXPECT_EQ(child->particleCount(), 4);
  parent->Stop(true, false);
  EXPECT_FALSE(child->isPlaying());
  EXPECT_EQ(child->particleCount(), 4);  // stopping lets live particles finish
  parent->Clear();
  EXPECT_EQ(child->particleCount(), 0);
  parent->Play(false);
  EXPECT_FALSE(child->isPlaying());
}

TEST_F(ParticleSystemTest, TheFrameAdvancesPlayingSystemsAndPlayOnAwakeStartsThem) {
  auto* go = GameObject::Create("Hearts");
  auto* ps = go->AddComponent<ParticleSystem>();
  EXPECT_TRUE(ps->isPlaying());
  ps->rateOverTime = 100;
  te_.Step(30);
  EXPECT_GT(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, SpriteShapesAreDrawnInTheirTextures) {
  auto heart = ParticleSystem::SpriteTexture(ParticleSprite::Heart);
  ASSERT_EQ(heart->width(), 64);
  EXPECT_GT(heart->GetPixel(32, 30).a, 0.9f);  // the middle of the heart
  EXPECT_LT(heart->GetPixel(32, 56).a, 0.1f);  // the notch at the top
  EXPECT_GT(heart->GetPixel(16, 48).a, 0.9f);  // a lobe either side of it
  EXPECT_GT(heart->GetPixel(47, 48).a, 0.9f);
  EXPECT_GT(heart->GetPixel(32, 3).a, 0.9f);   // the point at the bottom
  EXPECT_LT(heart->GetPixel(1, 1).a, 0.1f);    // corners are clear
  EXPECT_LT(heart->GetPixel(62, 1).a, 0.1f);
}

}  // namespace
}  // namespace engine
