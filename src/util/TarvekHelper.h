// TarvekHelper: paths of packaged files, time stamps, screen scaling and component type lookup.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
struct ComponentType;
}

namespace cw {

class TarvekHelper {
 public:
  static constexpr int kDesignHeight = 1334;

  // UTC time since the epoch, in seconds (bflag) or milliseconds, rounded halves to even.
  static std::int64_t GetTimeStamp(bool bflag);
  // Days since time (seconds since the epoch), rounded up.
  static std::int32_t GetDays(std::int64_t time);
  // A height of the 1334-pixel design, scaled to the screen, truncated toward zero.
  static std::int32_t ReviseValuesY(float value);
  // The address of a read-only data file packaged with the game, as a file request takes it.
  static std::string GetStreamingFilePath(std::string_view relativePath);
  // A component type by class name, or null.
  static const engine::ComponentType* GetType(std::string_view typeName);
};

}  // namespace cw
