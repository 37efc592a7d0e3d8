// Time: the frame clock. Game time runs at timeScale; unscaled time ignores it; real time is
// the wall clock since start (or a simulated one in headless runs, so that runs repeat exactly).
// The engine advances it once per frame; everything else only reads it.
#pragma once

namespace engine {

class Time {
 public:
  static long long frameCount() { return state_.frameCount; }
  // The frame's game time; inside a physics step (FixedUpdate), the fixed step.
  static float deltaTime() { return state_.deltaTime; }
  static float unscaledDeltaTime() { return state_.unscaledDeltaTime; }
  // Inside a physics step, the time of that step.
  static double time() { return state_.inFixedStep ? state_.fixedTime : state_.time; }
  static double unscaledTime() { return state_.unscaledTime; }
  static double realtimeSinceStartup() { return state_.realtime; }
  static float fixedDeltaTime() { return state_.fixedDeltaTime; }
  static double fixedTime() { return state_.fixedTime; }
  static float timeScale() { return state_.timeScale; }
  static void set_timeScale(float scale) { state_.timeScale = scale < 0 ? 0 : scale; }
  static void set_fixedDeltaTime(float step) { state_.fixedDeltaTime = step > 0 ? step : state_.fixedDeltaTime; }
  // Longest frame time the game sees; a longer stall is cut to this so catch-up stays bounded.
  static float maximumDeltaTime() { return state_.maximumDeltaTime; }
  static bool inFixedTimeStep() { return state_.inFixedStep; }

  // Engine side.
  struct State {
    long long frameCount = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    double time = 0;
    double unscaledTime = 0;
    double realtime = 0;
    float fixedDeltaTime = 0.02f;
    double fixedTime = 0;
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3.0f;
    bool inFixedStep = false;
  };
  static State& MutableState() { return state_; }
  static void Reset() { state_ = State{}; }

 private:
  static State state_;
};

inline Time::State Time::state_{};

}  // namespace engine
