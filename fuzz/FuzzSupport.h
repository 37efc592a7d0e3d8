// What the fuzz targets share: one headless engine per process with the game's component types
// and the packaged data (templates, clips, controllers), a quiet log, and the input as text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {
class Engine;
}

namespace cw::fuzz {

// The engine, made on first use and kept for the life of the process (making one per input
// would cost more than the input's reading).
engine::Engine& Engine();

// The console stays quiet: a log line per refused input would be most of the time spent.
void QuietLog();

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A file of this process's own in the temp folder holding `bytes`, for readers that take a path.
std::filesystem::path WriteInput(std::string_view name, std::string_view bytes);

}  // namespace cw::fuzz
