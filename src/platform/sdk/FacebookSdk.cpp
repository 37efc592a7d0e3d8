/*
 * Keeps one process-wide state, an initialised flag and a hide-game callback, and turns calls into
 * JSON lines handed to EventLogFile. Init sets the flag from the settings, and ActivateApp and
 * LogAppEvent write nothing until it is true. SimulateHideGame runs the callback stored by the
 * latest Init, and Reset drops both.
 */
#include "platform/sdk/FacebookSdk.h"

#include <nlohmann/json.hpp>

#include "platform/log/Log.h"
#include "platform/sdk/EventLogFile.h"
#include "platform/settings/Settings.h"

namespace engine {
namespace {

constexpr const char* kLog = "facebook";

struct State {
  bool initialized = false;
  std::function<void(bool)> onHideGame;
};

State& S() {
  static State state;
  return state;
}

nlohmann::ordered_json ParametersJson(const FacebookSdk::Parameters& parameters) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  // A name given twice keeps its first position but takes the last value.
  for (const auto& [k, v] : parameters) out[k] = v;
  return out;
}

}  // namespace

bool FacebookSdk::IsInitialized() { return S().initialized; }

void FacebookSdk::Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideGame) {
  const std::string appId = Settings::GetString("facebookAppId");
  S().initialized = !appId.empty();
  S().onHideGame = std::move(onHideGame);
  nlohmann::ordered_json line;
  line["call"] = "Init";
  line["appId"] = appId;
  line["initialized"] = S().initialized;
  // Recorded on failure too, with "initialized" false, so the log shows that Init was called.
  EventLogFile::Append(kLog, line);
  if (!S().initialized) Log::Warning("Facebook: no application id in the settings (facebookAppId)");
  // Runs last and also after a failed Init, so the callback already sees the final flag and the
  // stored onHideGame.
  if (onInitComplete) onInitComplete();
}

void FacebookSdk::ActivateApp() {
  if (!S().initialized) {
    Log::Warning("Facebook: ActivateApp before the SDK was initialised; ignored");
    return;
  }
  EventLogFile::Append(kLog, {{"call", "ActivateApp"}});
}

void FacebookSdk::LogAppEvent(const std::string& name, std::optional<float> valueToSum, const Parameters& parameters) {
  if (!S().initialized) {
    Log::Warning("Facebook: LogAppEvent before the SDK was initialised; \"" + name + "\" dropped");
    return;
  }
  nlohmann::ordered_json line;
  line["call"] = "LogAppEvent";
  line["logEvent"] = name;
  // An absent value is written as null, which keeps it apart from a real 0.
  line["valueToSum"] = valueToSum ? nlohmann::ordered_json(*valueToSum) : nlohmann::ordered_json(nullptr);
  line["parameters"] = ParametersJson(parameters);
  EventLogFile::Append(kLog, line);
}

void FacebookSdk::SimulateHideGame(bool isGameShown) {
  if (S().onHideGame) S().onHideGame(isGameShown);
}

void FacebookSdk::Reset() { S() = State{}; }

}  // namespace engine
