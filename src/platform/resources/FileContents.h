// FileContents: a whole file read in one go, as the loaders of scenes, materials and images want it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// The file's bytes; nothing when it cannot be opened.
std::optional<std::string> ReadFileContents(const std::filesystem::path& file);

}  // namespace engine
