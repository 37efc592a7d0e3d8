#include "platform/app/StateResets.h"

#include "platform/app/Application.h"
#include "platform/device/SystemInfo.h"
#include "platform/device/Vibration.h"
#include "platform/input/Input.h"
#include "platform/math/Random.h"
#include "platform/net/WebRequest.h"
#include "platform/object/LayerMask.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/QuadBatch.h"
#include "platform/render/RenderSettings.h"
#include "platform/resources/Resources.h"
#include "platform/sdk/FacebookSdk.h"
#include "platform/sdk/GameAnalyticsSdk.h"
#include "platform/serialize/ComponentRegistry.h"
#include "platform/settings/Settings.h"
#include "platform/time/Clock.h"
#include "platform/time/Time.h"
#include "platform/tween/DOTween.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Font.h"

namespace engine {

// Every static of the platform, and what becomes of it between engines.
//
// Put back by the entries below (one engine run's state): the frame clock, input, the
// application's and screen's facts, settings, resources and their loaders, web requests in
// flight, a preference store kept in memory, the random generator, a pinned clock, layer names,
// gravity and queriesHitTriggers, tweens and their default ease, render settings, the quad
// batch's drawers and quads, the event system's pointer state and drag threshold, the missing
// font's report, the particle systems' wake count, the system info cache (the device id comes
// from the data folder), vibration counts and the controller, the SDK stand-ins, the registered component types.
//
// Opened and closed by the Engine itself, as they need its description or must wait for its
// objects to go: the physics world (its phase hook goes with the engine's), the audio device,
// the file-backed preference store, the settings file, the Java runtime's properties
// (JavaRuntime::Configure), and Engine::Current.
//
// Left to themselves, as they empty when the engine's objects go: the lists of live cameras,
// lights, mesh renderers, particle systems and animators (the animators' and the tweens' phase
// hooks belong to the engine and unhook as its hook list goes), the Java proxies' table.
//
// Kept for the whole process, on purpose:
//   - instance ids and the object registry: ids are identity, never reused within a process;
//     the registry holds only live objects. Nothing a run shows depends on an id's value
//     (particles seed by their order of waking in the run, not by id).
//   - serials and counters only compared for order or equality between live things: the
//     canvases' enable order, audio voice serials, HTTP transfer ids.
//   - the renderer's context generations: a GPU copy must never match a context that is gone,
//     so a generation is never handed out twice.
//   - immutable shared assets made on first use: the primitive meshes (Mesh::Primitive), the
//     white texture, the default material, the particle sprite textures. Nothing changes them;
//     their GPU copies carry the generation of the context they were made in.
//   - the HTTP worker thread and libcurl's global init (the web requests' reset drops their
//     transfers).
//   - the Java virtual machine and its handler class: a JVM can only be created once per process.
//   - the log's sinks and console switches: each belongs to whoever added it (a test's
//     LogCapture spans the engines it watches).
//   - stb_image's flags: never set.
const std::vector<StateReset>& StateResets::Platform() {
  static const std::vector<StateReset> resets = {
      // First: an engine registers its own types as it starts, the program its types after that.
      {"component types", [] { ComponentRegistry::Clear(); }},
      {"time", [] { Time::Reset(); }},
      {"input", [] { Input::Reset(); }},
      {"application and screen",
       [] {
         Application::MutableState() = Application::State{};
         Screen::MutableState() = Screen::State{};
       }},
      {"settings", [] { Settings::Clear(); }},
      {"resources", [] { Resources::Reset(); }},
      {"web requests", [] { WebRequest::Reset(); }},
      // A store kept in memory (an engine without a data folder) goes with its engine.
      {"preferences", [] { PlayerPrefs::Close(); }},
      {"random numbers", [] { Random::Reset(); }},
      {"pinned clock", [] { Clock::SetOverride(std::nullopt); }},
      {"layer names", [] { LayerMask::ResetNames(); }},
      {"physics settings", [] { Physics::ResetSettings(); }},
      {"tweens", [] { DOTween::Reset(); }},
      {"render settings", [] { RenderSettings::Reset(); }},
      {"quad batch", [] { QuadBatch::Reset(); }},
      {"event system", [] { EventSystem::Reset(); }},
      {"font reports", [] { Font::ResetReports(); }},
      {"particle seeds", [] { ParticleSystem::ResetSeeds(); }},
      {"system info", [] { SystemInfo::Reset(); }},
      {"vibration",
       [] {
         Vibration::Shutdown();
         Vibration::Reset();
       }},
      {"facebook sdk", [] { FacebookSdk::Reset(); }},
      {"gameanalytics sdk", [] { GameAnalyticsSdk::Reset(); }},
  };
  return resets;
}

void StateResets::RunAtStart(const std::vector<StateReset>& program) {
  for (const StateReset& r : Platform()) r.reset();
  for (const StateReset& r : program) r.reset();
}

void StateResets::RunAtEnd(const std::vector<StateReset>& program) {
  for (const StateReset& r : program) r.reset();
  for (const StateReset& r : Platform()) r.reset();
}

}  // namespace engine
