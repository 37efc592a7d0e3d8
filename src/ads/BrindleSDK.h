// BrindleSDK: the ads start-up. OnInit runs once when the application starts, before the first
// scene: it starts the usage statistics, then puts the ads facade on a persistent object
// "BrindleSDK" and initialises it with the packaged ads configuration.
#pragma once

#include "ads/BrindleConfig.h"

namespace cw {

class GameAdsManager;

class BrindleSDK {
 public:
  static void OnInit();
  // The loaded ads configuration (the defaults until OnInit has loaded it).
  static BrindleConfig& Config();
  // Forgets the loaded configuration (tests).
  static void Reset();
};

}  // namespace cw
