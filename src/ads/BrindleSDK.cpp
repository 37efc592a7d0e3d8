/*
 * Keeps one ads configuration for the whole process and starts the ads manager with it. OnInit has
 * to store the loaded configuration before it calls OnGameAdsInit, because that method reads it
 * back through Config to decide whether to create its platform part.
 */
#include "ads/BrindleSDK.h"

#include "ads/GameAdsManager.h"
#include "analytics/GameAnalytics.h"
#include "platform/object/GameObject.h"

namespace cw {

namespace {

BrindleConfig& Loaded() {
  static BrindleConfig config;
  return config;
}

}  // namespace

BrindleConfig& BrindleSDK::Config() { return Loaded(); }

void BrindleSDK::Reset() { Loaded() = BrindleConfig{}; }

void BrindleSDK::OnInit() {
  SableSdk::Analytics::GameAnalytics statistics;
  engine::GameObject* go = engine::GameObject::Create("BrindleSDK");
  engine::GameObject::DontDestroyOnLoad(go);
  Loaded() = BrindleConfig::Load().value_or(BrindleConfig{});
  GameAdsManager* manager = go->AddComponent<GameAdsManager>();
  manager->OnGameAdsInit("", "", "", "", "", Loaded().AdsInterSpaceTime);
}

}  // namespace cw
