// TableWriter: the inverse of TableReader. Builds a table file (.bytes) in memory: the
// exporter tool writes the shipped tables with it, tests build their fixtures with it.
// Depends on the standard library only.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cw {

class TableWriter {
 public:
  // One entry of a file's column lists.
  struct Column {
    std::string name;
    std::string type;  // TableReader::StringType or IntType; the game ignores it
    std::string flag;  // "key" or empty
  };

  void WriteInt32(std::int32_t value);
  // Precondition: text is shorter than 4 GiB (the length prefix holds 32 bits).
  void WriteString(std::string_view text);
  // The head of a table file: header text, rowCount, the column count, then the names,
  // types and flags of the columns (the three lists only when there are columns).
  void WriteHead(std::string_view header, std::int32_t rowCount, std::span<const Column> columns);

  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
  std::vector<std::uint8_t> TakeBytes() { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace cw
