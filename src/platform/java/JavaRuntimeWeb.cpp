// The browser's JavaRuntime: a page has no Java virtual machine, so every start fails, once, with
// the reason, and the Java callers take their failure paths (as on a desktop without a JDK).
#include "platform/java/JavaRuntime.h"

#include "platform/log/Log.h"

namespace engine {
namespace {

struct State {
  JavaRuntimeOptions options;
  bool tried = false;
  std::string failure;
};

State& S() {
  static State state;
  return state;
}

}  // namespace

void JavaRuntime::Configure(JavaRuntimeOptions options) { S().options = std::move(options); }

// Nothing to start beside the window: the options are kept, and the first use says why there is
// no runtime.
void JavaRuntime::StartInBackground(JavaRuntimeOptions options, bool) { S().options = std::move(options); }

void JavaRuntime::ReleaseStart() {}

void JavaRuntime::SetProperty(const std::string& key, const std::string& value) { S().options.properties[key] = value; }

bool JavaRuntime::EnsureStarted() {
  State& s = S();
  if (!s.tried) {
    s.tried = true;
    s.failure = "a web page has no Java virtual machine";
    Log::Info("No Java runtime: " + s.failure);
  }
  return false;
}

bool JavaRuntime::IsRunning() { return false; }

bool JavaRuntime::Starting() { return false; }

void JavaRuntime::RecordTimingsOfAnUnfinishedStart() {}

bool JavaRuntime::Supported() { return false; }

std::string JavaRuntime::failure() { return S().failure; }

}  // namespace engine
