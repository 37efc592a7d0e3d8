// TableReader: reads the two primitives of the game's table files (.bytes) from a byte
// span. A read that would run past the end, or a malformed length, fails instead of
// reading out of bounds: the reader then stays failed, every later read fails too, and
// Error() says what went wrong and at which byte. Nothing here throws.
// Depends on the standard library only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace cw {

class TableReader {
 public:
  // Column type names as they stand in a file's type list and in the CSV sources.
  static constexpr std::string_view StringType = "string";
  static constexpr std::string_view IntType = "int";

  // The span must outlive the reader.
  explicit TableReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  // int32: 4 bytes, little-endian, two's complement. On failure `out` is left as it was.
  bool ReadInt32(std::int32_t& out);
  // string: its byte length as an unsigned varint (7 bits a byte, lowest group first,
  // top bit set when another byte follows, at most 5 bytes and 32 bits), then the bytes,
  // taken as they stand (UTF-8 by contract). On failure `out` is left as it was.
  bool ReadString(std::string& out);

  bool Failed() const { return !error_.empty(); }
  // Empty while nothing failed; otherwise "at byte N: what".
  const std::string& Error() const { return error_; }
  // Offset of the next unread byte; after a failure, the start of the item that failed.
  std::size_t Position() const { return pos_; }
  std::size_t Remaining() const { return bytes_.size() - pos_; }

 private:
  bool Fail(std::string_view what);

  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
  std::string error_;
};

}  // namespace cw
