#include "app/App.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "ads/BrindleSDK.h"
#include "ads/OrvAndroidBridge2.h"
#include "ads/OrvNativeBridgeListener.h"
#include "ads/OrvSDKListener2.h"
#include "ads/OrvSdkProperties.h"
#include "analytics/HollowmereSDK.h"
#include "analytics/OrvConfigGetter.h"
#include "app/AutoPlayer.h"
#include "app/CommandLine.h"
#include "app/GameComponents.h"
#include "app/GameStateResets.h"
#include "app/SoakStats.h"
#include "core/audio/AudioManager.h"
#include "core/config/MusicDataItem.h"
#include "core/level/LevelManager.h"
#include "platform/device/SystemInfo.h"
#include "platform/java/JavaRuntime.h"
#include "platform/object/GameObject.h"
#include "platform/settings/Settings.h"
#include "platform/app/Application.h"
#include "platform/log/Log.h"
#include "platform/math/Random.h"
#include "platform/net/WebRequest.h"
#include "platform/scene/Scene.h"
#include "platform/time/StartupTimings.h"
#include "platform/time/Time.h"
#include "ui/UIManager.h"

namespace cw {

namespace {

// The routines that run once at application start, before the first scene: the ads (with the
// usage statistics) and the publisher's analytics; then the remote ad configuration, when its
// service is set. What an earlier App of this process left behind went as the engine started
// (GameStateResets).
void StartServices() {
  engine::SystemInfo::MutableOverrides().appVersion = CHARMWALK_VERSION;

  BrindleSDK::OnInit();
  HollowmereSDK::OnGameStart();
  if (OrvConfigGetter::HasServiceAddress()) {
    engine::GameObject* go = engine::GameObject::Create("OrvConfigGetter");
    engine::GameObject::DontDestroyOnLoad(go);
    go->AddComponent<OrvConfigGetter>()->OnInit(engine::Settings::GetString(OrvConfigGetter::kChannelKey));
  }
}

}  // namespace

App::App(AppDesc desc) : desc_(std::move(desc)) {
  engine::EngineDesc ed;
  ed.packageDir = desc_.packageDir;
  ed.dataDir = desc_.dataDir;
  ed.settingsFile = desc_.settingsFile;
  ed.headless = desc_.headless;
  ed.mute = desc_.mute;
  ed.simulatedClock = desc_.headless;
  ed.systemLanguage = desc_.systemLanguage.empty() ? SystemLanguageFromEnvironment() : desc_.systemLanguage;
  ed.stateResets = GameStateResets();
  ed.javaSettingProperties = OrvSdkProperties();
  const auto engineStart = engine::StartupTimings::Clock::now();
  engine_ = std::make_unique<engine::Engine>(ed);
  engine::StartupTimings::RecordSince("engine and package", engineStart);
  // The game's types join the engine's own, in this engine's run only. A name registered twice
  // is a mistake in the build: the game does not start rather than run with the wrong type.
  try {
    RegisterGameComponents();
  } catch (const std::logic_error& e) {
    engine::Log::Error(std::string("Start-up failed: ") + e.what());
    return;
  }
  // After the engine, which starts the generator afresh.
  if (desc_.seed) engine::Random::InitState(*desc_.seed);
  if (desc_.gallery) {
    std::string error;
    gallery_ = Gallery::Create(*desc_.gallery, error);
    if (!gallery_.Get()) engine::Log::Error("Gallery: " + error);
    started_ = gallery_.Get() != nullptr;
    return;
  }
  const int scenes = engine_->sceneManager().sceneCountInBuildSettings();
  if (scenes == 0) {
    engine::Log::Error("No scenes in the build list of " + desc_.packageDir.string() + "; nothing to start");
    return;
  }
  if (desc_.level) {
    if (*desc_.level < 1 || *desc_.level >= scenes) {
      engine::Log::Error("--level " + std::to_string(*desc_.level) +
                         (scenes < 2 ? std::string(": the build list has no level scene")
                                     : ": the build list has level scenes 1 to " + std::to_string(scenes - 1)));
      startFailureCode_ = 2;
      return;
    }
    LevelManager::StartSceneIndex = *desc_.level;
  }
  if (desc_.levels < 1) desc_.levels = 1;
  desc_.levels = std::min(desc_.levels, CommandLine::kMaxLevels);
  if (desc_.autoplay) autoPlayer_ = std::make_unique<AutoPlayer>();
  if (desc_.soundLog) {
    AudioManager::OnHeard = [](const MusicDataItem& row) {
      std::cout << SoundLine(engine::Time::frameCount(), row.ID, row.Name) << std::endl;
    };
  }
  const auto servicesStart = engine::StartupTimings::Clock::now();
  StartServices();
  engine::StartupTimings::RecordSince("services (ads, analytics)", servicesStart);
  const auto sceneStart = engine::StartupTimings::Clock::now();
  started_ = engine_->sceneManager().LoadSceneNow(0) != nullptr;
  engine::StartupTimings::RecordSince("first scene", sceneStart);
}

void App::StartJavaEarly(const AppDesc& desc, bool held) {
  // As the engine configures it (Engine::ConfigureJava); the settings' properties follow from
  // there and reach the JVM before the first call.
  engine::JavaRuntimeOptions java;
  if (!desc.packageDir.empty()) java.classFolder = desc.packageDir / "Java";
  java.properties["charmwalk.dataDir"] = desc.dataDir.string();
  // What the services' first calls load: the ads SDK and the listeners the game hands it (the
  // reward-packet listener is registered by nothing in the game).
  java.warmClasses = {OrvAndroidBridge2::AndroidBridge};
  java.warmInterfaces = {OrvSDKListener2::kInterface, OrvNativeBridgeListener::kInterface};
  engine::JavaRuntime::StartInBackground(std::move(java), held);
}

App::~App() {
  if (LevelManager* watched = watched_.Get()) watched->RemoveLevelEnded(watchToken_);
  if (desc_.soundLog) AudioManager::OnHeard = nullptr;
  autoPlayer_.reset();
  if (engine_) engine_->SendApplicationQuit();
  engine_.reset();
}

void App::Frame() { Frame(engine::Engine::DefaultFrameTime()); }

void App::Frame(float frameTime) {
  if (desc_.script) desc_.script->InjectFrame(engine::Time::frameCount() + 1);
  if (autoPlayer_) autoPlayer_->BeforeFrame(frameTime);
  engine_->Frame(frameTime);
  // After the frame's deferred destroys, so what the level's end let go is not counted.
  if (soakLinePending_) {
    soakLinePending_ = false;
    std::cout << SoakStats::Take().Line(static_cast<int>(outcomes_.size()), outcomes_.back()) << std::endl;
  }
  WatchLevelEnd();
}

void App::WatchLevelEnd() {
  // The level manager appears once the tables are in (and again if start-up ever made another).
  LevelManager* manager = LevelManager::Ins.Get();
  if (!manager || manager == watched_.Get()) return;
  watched_ = manager;
  watchToken_ = manager->AddLevelEnded([this](const LevelOutcome& outcome) {
    if (static_cast<int>(outcomes_.size()) >= desc_.levels) return;
    if (!outcome_) outcome_ = outcome;
    outcomes_.push_back(outcome);
    // The bot's last round ends with its tap on the end panel; it stops tapping after that one.
    if (autoPlayer_) autoPlayer_->OnLevelEnded(outcome, desc_.levels - static_cast<int>(outcomes_.size()));
    std::cout << ResultLine(outcome) << std::endl;
    soakLinePending_ = desc_.soakStats;
  });
}

bool App::finished() const {
  if (static_cast<int>(outcomes_.size()) < desc_.levels) return false;
  if (autoPlayer_) return autoPlayer_->roundOver();
  // The win panel pays the coins as it opens, a frame or two after the level ends: stopping
  // before that would print a payout the store never got.
  // A panel that cannot load gives up the wait after two seconds.
  const UIManager* ui = UIManager::Instance.Get();
  if (!ui || engine::Time::frameCount() >= outcomes_.back().frame + kEndPanelWaitFrames) return true;
  return ui->IsPanelActive(UIPanelEnum::UIResultPanel) || ui->IsPanelActive(UIPanelEnum::UILosePanel);
}

std::string App::ResultLine(const LevelOutcome& o) {
  nlohmann::ordered_json line;
  line["scene"] = o.scene;
  line["index"] = o.buildIndex;
  line["outcome"] = o.won ? "win" : "loss";
  line["score"] = o.score;
  line["multiplier"] = o.multiplier;
  line["payout"] = o.payout;
  line["followers"] = o.followers;
  line["frames"] = o.frame;
  return "result " + line.dump();
}

std::string App::SoundLine(int frame, const std::string& id, const std::string& clip) {
  nlohmann::ordered_json line;
  line["frame"] = frame;
  line["id"] = id;
  line["clip"] = clip;
  return "sound " + line.dump();
}

int App::RunHeadless(int frames) {
  if (!started_) return startFailureCode_;
  // In 64 bits: the frame budget of many levels is beyond an int.
  const long long limit = frames < 0 && autoPlayer_ ? static_cast<long long>(kAutoplayFrameLimit) * desc_.levels : frames;
  for (long long i = 0; limit < 0 || i < limit; ++i) {
    if (engine::Application::quitRequested() || finished()) break;
    if (autoPlayer_ && !autoPlayer_->failure().empty()) {
      engine::Log::Error("Autoplay: " + autoPlayer_->failure());
      return 1;
    }
    const auto frameStart = engine::StartupTimings::Clock::now();
    Frame();
    if (i == 0) engine::StartupTimings::RecordSince("first frame", frameStart);
    // The simulated clock runs far ahead of the wall clock, so a web request would otherwise
    // finish at a frame that depends on the network. Waiting here makes each request sent in
    // a frame complete in the next one (or fail by its own time-out).
    engine::WebRequest::WaitForNetworkIdle(std::chrono::seconds(engine::WebRequest::kDefaultTimeoutSeconds + 1));
  }
  if (autoPlayer_ && !finished() && frames < 0) {
    engine::Log::Error("Autoplay: " + std::to_string(outcomes_.size()) + " of " + std::to_string(desc_.levels) +
                       " levels played in " + std::to_string(limit) + " frames");
    return 1;
  }
  return 0;
}

std::filesystem::path App::DefaultPackageDir(const char* argv0) {
  if (const char* env = std::getenv("CHARMWALK_PACKAGE"); env && *env) return env;
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) exe = std::filesystem::absolute(argv0 ? argv0 : "charmwalk", ec);
  return exe.parent_path() / "package";
}

std::string App::SystemLanguageFromEnvironment() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return engine::Application::LanguageFromLocale(value);
  }
  return "English";
}

}  // namespace cw
