// DataFolder: where the player's data lives on this machine. Follows the XDG base
// directory rules on desktops; `--data-dir` overrides it at the command line.
// Depends on the standard library only.
#pragma once

#include <filesystem>

namespace engine {

// $XDG_DATA_HOME/charmwalk when XDG_DATA_HOME holds an absolute path (a relative or
// empty one is ignored, as the XDG rules ask), else $HOME/.local/share/charmwalk when
// HOME is set, else ./charmwalk-data. Creates nothing.
std::filesystem::path DefaultDataFolder();

// The preference store's file inside a data folder: <dataFolder>/prefs.db.
std::filesystem::path PrefsFileIn(const std::filesystem::path& dataFolder);

}  // namespace engine
