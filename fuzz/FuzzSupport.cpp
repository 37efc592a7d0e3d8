/*
 * Sets up what repeated inputs share: the quiet log, the engine and the temp folder are each made
 * once in a function-local static, and only the input file is rewritten per call.
 */
#include "FuzzSupport.h"

#include <unistd.h>

#include <fstream>

#include "app/GameComponents.h"
#include "app/GameStateResets.h"
#include "platform/app/Engine.h"
#include "platform/log/Log.h"

namespace cw::fuzz {

void QuietLog() {
  static const bool once = [] {
    engine::Log::SetConsoleEnabled(false);
    return true;
  }();
  (void)once;
}

engine::Engine& Engine() {
  static engine::Engine* made = [] {
    QuietLog();
    engine::EngineDesc desc;
    desc.packageDir = CHARMWALK_PACKAGE_DIR;
    desc.stateResets = GameStateResets();
    // Never deleted, so no engine teardown runs at process exit.
    auto* e = new engine::Engine(desc);
    RegisterGameComponents();
    return e;
  }();
  return *made;
}

std::filesystem::path WriteInput(std::string_view name, std::string_view bytes) {
  static const std::filesystem::path folder = [] {
    // The process id keeps parallel fuzz processes from overwriting each other's inputs.
    auto f = std::filesystem::temp_directory_path() / ("charmwalk-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(f);
    return f;
  }();
  const auto file = folder / name;
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return file;
}

}  // namespace cw::fuzz
