/*
 * Chooses the data folder from environment variables, read afresh on each call, and names the
 * preference file inside it.
 */
#include "platform/prefs/DataFolder.h"

#include <cstdlib>
#include <string_view>

namespace engine {
namespace {

// Unset and empty look the same to callers. The null check matters: a string_view must not be
// built from a null pointer.
std::string_view Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string_view(value) : std::string_view();
}

}  // namespace

std::filesystem::path DefaultDataFolder() {
  const std::filesystem::path xdg(Env("XDG_DATA_HOME"));
  if (!xdg.empty() && xdg.is_absolute()) return xdg / "charmwalk";
  const std::string_view home = Env("HOME");
  if (!home.empty()) return std::filesystem::path(home) / ".local" / "share" / "charmwalk";
  return std::filesystem::path(".") / "charmwalk-data";
}

std::filesystem::path PrefsFileIn(const std::filesystem::path& dataFolder) { return dataFolder / "prefs.db"; }

}  // namespace engine
