// FileContents: the one whole-file read of the engine and the game, and the one JSON parse of
// outside text. Every reader of a file (scenes, templates, materials, images, meshes, clips,
// controllers, settings, sprite settings, scripts) goes through ReadFileContents, and every reader
// of JSON (those files, the remote answers and the answers stored in the preferences) through
// ParseJson, so a folder in place of a file or JSON nested without end is refused the same way
// everywhere.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Deeper than any file the game has (a character's bone chain is about 30 levels), far shallower
// than what would exhaust the stack of the code that walks a document (copies, dumps, the scene
// reader).
inline constexpr int kMaxJsonDepth = 256;

// The bytes of a regular file. Nothing when it is not one or cannot be read; `error` then says why
// ("a folder, not a file", "not a regular file", "cannot be read: No such file or directory"),
// without the path, which every caller puts in front of it.
std::optional<std::string> ReadFileContents(const std::filesystem::path& file, std::string& error);

// The text parsed as JSON, refused when it is not valid JSON or nests arrays and objects deeper
// than kMaxJsonDepth; `error` then says which ("not valid JSON: ...", "nested deeper than 256
// levels at byte N").
std::optional<nlohmann::ordered_json> ParseJson(std::string_view text, std::string& error);

// ReadFileContents, then ParseJson.
std::optional<nlohmann::ordered_json> ReadJsonFile(const std::filesystem::path& file, std::string& error);

}  // namespace engine
