// FileContents: the one whole-file read of the engine and the game, and the one JSON parse of
// outside text. Every reader of a file (scenes, templates, materials, images, meshes, clips,
// controllers, settings, sprite settings, scripts) goes through ReadFileContents, and every reader
// of JSON (those files, the remote answers and the answers stored in the preferences) through
// ParseJson, so a folder in place of a file or JSON nested without end is refused the same way
// everywhere.
#pragma once

#include <cstdint>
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

// The largest file any reader takes unless it says otherwise: the package's biggest file (a
// character) is about 120 KB, and a parsed JSON document takes ten to twenty times its text.
// A bigger file (or a sparse one that claims gigabytes) is refused by its size before a byte of
// it is read.
inline constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

// The bytes of a regular file. Nothing when it is not one, is larger than maxBytes or cannot be
// read; `error` then says why ("a folder, not a file", "not a regular file", "larger than 16 MB
// (N bytes)", "cannot be read: No such file or directory"), without the path, which every caller
// puts in front of it.
std::optional<std::string> ReadFileContents(const std::filesystem::path& file, std::string& error,
                                            std::uintmax_t maxBytes = kMaxFileBytes);

// The one whole-file write: the bytes go to a fresh file beside `file` (made anew, so never
// through a link planted there), are synced, and then take its place by a rename, which replaces
// a link at `file` rather than what it points to. A reader sees the old file or the new one, never
// a part. False, with `error` saying why ("cannot be written: File too large", ...) and nothing
// changed, when any step fails; a short write is such a failure.
bool WriteFileContents(const std::filesystem::path& file, std::string_view bytes, std::string& error);

// Every byte of `bytes` written to the descriptor, retrying short writes; false with errno set when
// the system takes no more (a full disk, a file-size limit).
bool WriteAll(int fd, std::string_view bytes);

// "16 MB", "4 KB", "12 bytes": a size limit as the messages give it.
std::string SizeText(std::uintmax_t bytes);

// The text parsed as JSON, refused when it is not valid JSON or nests arrays and objects deeper
// than kMaxJsonDepth; `error` then says which ("not valid JSON: ...", "nested deeper than 256
// levels at byte N").
std::optional<nlohmann::ordered_json> ParseJson(std::string_view text, std::string& error);

// ReadFileContents, then ParseJson.
std::optional<nlohmann::ordered_json> ReadJsonFile(const std::filesystem::path& file, std::string& error,
                                                  std::uintmax_t maxBytes = kMaxFileBytes);

}  // namespace engine
