// FileContents: a whole file read in one go, as the loaders of scenes, materials, images, meshes,
// clips and controllers want it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// The file's bytes; nothing when it cannot be opened.
std::optional<std::string> ReadFileContents(const std::filesystem::path& file);

// The file parsed as JSON; nothing, with error "unreadable" or "not valid JSON", when it is not.
std::optional<nlohmann::ordered_json> ReadJsonFile(const std::filesystem::path& file, std::string& error);

}  // namespace engine
