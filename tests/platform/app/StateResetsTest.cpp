// What one engine leaves in the process-wide state is gone when the next one starts: for each
// piece, a probe reads it at the first engine's start, the engine changes it, and the next
// engine must read what the first one read at its start.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/Application.h"
#include "platform/app/Engine.h"
#include "platform/device/SystemInfo.h"
#include "platform/device/Vibration.h"
#include "platform/input/Input.h"
#include "platform/log/LogCapture.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/LayerMask.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/QuadBatch.h"
#include "platform/render/RenderSettings.h"
#include "platform/sdk/FacebookSdk.h"
#include "platform/sdk/GameAnalyticsSdk.h"
#include "platform/settings/Settings.h"
#include "platform/time/Clock.h"
#include "platform/time/Time.h"
#include "platform/tween/DOTween.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Font.h"

namespace engine {
namespace {

// Compares process-wide state as text taken at the start of two engines that run one after the
// other. Each case has a probe that turns a piece of state into a string and a leave step that
// changes it. A second probe in the first engine must differ, which proves that the case can
// detect a leftover, and the probe in the next engine must match the first. The last test checks
// the order in which the platform's and the program's own resets run. Floats are written with %a,
// so even a difference in the last bit shows.
std::string Bits(float v) {
  char out[32];
  std::snprintf(out, sizeof out, "%a", v);
  return out;
}

std::string Bits(const Vector3& v) { return Bits(v.x) + " " + Bits(v.y) + " " + Bits(v.z); }

// A probe may itself change what it reads, and some cases rely on that and have an empty leave. It
// must run exactly once before leave, or the first value is no longer the one at the start.
struct Case {
  const char* name;
  std::function<std::string()> probe;
  std::function<void(Engine&)> leave;
};

const Case kCases[] = {
    {"the clock and time scale",
     [] { return std::to_string(Time::frameCount()) + " " + Bits(static_cast<float>(Time::time())) + " " + Bits(Time::timeScale()); },
     [](Engine& e) {
       // Both steps matter: the scale is one part of the probe's string, and the frames move the
       // other two, the frame count and the time.
       Time::set_timeScale(0.5f);
       e.RunFrames(3);
     }},
    {"input",
     [] { return Bits(Vector3(Input::mousePosition(), 0)) + (Input::GetMouseButton(0) ? " held" : " up"); },
     [](Engine& e) {
       // No release follows, so the button is still held when the engine ends, which is the
       // leftover the next engine must not see.
       Input::InjectPointerDown({30, 40});
       e.RunFrames(1);
     }},
    {"the application and the screen",
     [] {
       return std::to_string(Application::targetFrameRate()) + (Application::quitRequested() ? " quitting " : " ") +
              std::to_string(Screen::sleepTimeout()) + " " + Bits(Screen::safeArea().width);
     },
     [](Engine&) {
       Application::set_targetFrameRate(30);
       Application::Quit();
       Screen::set_sleepTimeout(Screen::kNeverSleep);
       Screen::set_safeArea(Rect(0, 40, 100, 100));
     }},
    {"settings", [] { return Settings::GetString("leftOver"); }, [](Engine&) { Settings::Set("leftOver", "yes"); }},
    {"preferences kept in memory",
     [] { return std::to_string(PlayerPrefs::GetInt("leftOver", -1)); },
     [](Engine&) { PlayerPrefs::SetInt("leftOver", 7); }},
    {"random numbers", [] { return Bits(Random::value()); }, [](Engine&) { Random::InitState(99); }},
    {"a pinned clock",
     [] { return Clock::UtcNowSeconds() == 1000.0 ? std::string("pinned") : std::string("live"); },
     [](Engine&) { Clock::SetOverride(1000.0); }},
    {"layer names", [] { return LayerMask::LayerToName(9); }, [](Engine&) { LayerMask::SetLayerName(9, "Coins"); }},
    {"physics settings",
     [] { return Bits(Physics::gravity) + (Physics::queriesHitTriggers ? " triggers" : " solid"); },
     [](Engine&) {
       Physics::gravity = Vector3(0, -1, 0);
       Physics::queriesHitTriggers = false;
     }},
    {"tweens",
     [] { return std::to_string(static_cast<int>(DOTween::defaultEaseType)) + " " + std::to_string(DOTween::TotalPlayingTweens()); },
     [](Engine&) {
       DOTween::defaultEaseType = Ease::Linear;
       // The tween keeps calling its getter and setter after this lambda has returned, so the
       // value needs static storage. A local would be gone by then.
       static float value = 0;
       // The duration of 10 and the absence of any frame here keep the tween playing when the
       // second probe counts it.
       DOTween::To([] { return value; }, [](float v) { value = v; }, 1.0f, 10.0f);
     }},
    {"render settings",
     [] { return Bits(RenderSettings::Get().fogEndDistance) + " " + std::to_string(RenderSettings::Get().toonBands); },
     [](Engine&) {
       RenderSettings::Mutable().fogEndDistance = 5;
       RenderSettings::Mutable().toonBands = 0;
     }},
    {"quad batch drawers",
     [] {
       // Runs the registered drawers and counts the commands they queue, so a drawer left behind
       // shows up as an extra command.
       QuadBatch::RunDrawers(QuadSpace::Screen);
       return std::to_string(QuadBatch::commands(QuadSpace::Screen).size());
     },
     [](Engine&) {
       QuadBatch::AddDrawer(QuadSpace::Screen, 0, [] { QuadBatch::DrawScreenRect({0, 0, 10, 10}, {0, 0, 1, 1}, {1, 1, 1, 1}); });
     }},
    {"the event system", [] { return Bits(EventSystem::dragThreshold); }, [](Engine&) { EventSystem::dragThreshold = 3; }},
    // Without a package there is no game font: each engine run says so once.
    {"the missing font report",
     [] {
       // Captures only the log lines written during this probe. The first call in an engine run
       // gets the report and a repeated one gets none, so the probe makes the change itself.
       LogCapture log;
       Font::Default();
       return std::to_string(log.Lines().size());
     },
     [](Engine&) {}},
    // Systems seed their random streams by their order of waking in the run.
    {"particle seeds",
     [] {
       // Each probe wakes one more system, which takes the next seed, so the second particle in
       // the same engine flies differently. The next engine has to start again from the first
       // seed.
       auto* ps = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
       ps->Emit(1);
       return Bits(ps->particles().at(0).velocity);
     },
     [](Engine&) {}},
    {"system info", [] { return SystemInfo::deviceModel(); }, [](Engine&) { SystemInfo::MutableOverrides().deviceModel = "Phone"; }},
    {"vibration counts",
     [] { return std::to_string(Vibration::RequestCount()) + " " + std::to_string(Vibration::LastMilliseconds()); },
     [](Engine&) { Vibration::Vibrate(50); }},
    {"the sdk stand-ins",
     [] { return std::string(FacebookSdk::IsInitialized() ? "fb " : "") + (GameAnalyticsSdk::IsInitialized() ? "ga" : ""); },
     [](Engine&) {
       Settings::Set("facebookAppId", "000000000000000");
       FacebookSdk::Init(nullptr, nullptr);
       Settings::Set("gameAnalyticsGameKey", "key");
       Settings::Set("gameAnalyticsSecretKey", "secret");
       GameAnalyticsSdk::Initialize();
     }},
};

TEST(StateResets, WhatAnEngineLeavesIsGoneWhenTheNextStarts) {
  // All cases share one test, so the trace names the case that failed.
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::string atStart;
    {
      // The scope ends this engine before the next one starts, so two engines never exist
      // together. The state may be cleared at the end of one or at the start of the other; the
      // check below accepts both.
      Engine first;
      atStart = c.probe();
      c.leave(first);
      // Must run before the scope closes, while the changed state still belongs to this engine.
      // ASSERT stops the whole loop at the first case without an effect.
      ASSERT_NE(c.probe(), atStart) << "the case changes nothing";
    }
    Engine next;
    // The engine stays alive during the probe, because some probes create objects in it.
    EXPECT_EQ(c.probe(), atStart);
  }
}

TEST(StateResets, TheProgramsEntriesRunAfterThePlatformsAtStartAndBeforeThemAtTheEnd) {
  std::vector<std::string> seen;
  auto note = [&seen](const char* name) {
    // Each entry logs its name with the vibration count at that moment, which tells whether the
    // platform's reset has already run. It holds seen by reference, so seen is declared outside
    // the engine's scope.
    return StateReset{name, [&seen, name] { seen.push_back(std::string(name) + " " + std::to_string(Vibration::RequestCount())); }};
  };
  Vibration::Vibrate(10);  // before any engine: the platform's reset clears it before the program's run
  {
    EngineDesc desc;
    desc.stateResets = {note("a"), note("b")};
    Engine engine(desc);
    EXPECT_EQ(seen, (std::vector<std::string>{"a 0", "b 0"}));
    // Two requests make the count 2, so "a 2" and "b 2" at the end prove that the program's
    // entries ran before the platform cleared it. Both times a comes before b; the order is not
    // reversed at the end.
    Vibration::Vibrate(10);
    Vibration::Vibrate(10);
  }
  // At the end the program's state goes first, while the platform's is still there.
  EXPECT_EQ(seen, (std::vector<std::string>{"a 0", "b 0", "a 2", "b 2"}));
  // Zero after the engine is gone shows that the platform's reset also runs at the end, not only
  // at the next start.
  EXPECT_EQ(Vibration::RequestCount(), 0);
}

}  // namespace
}  // namespace engine
