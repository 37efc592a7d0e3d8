/*
 * Appends table values to a growing byte buffer in the layout TableReader decodes. WriteHead
 * builds the file head from the two primitives, and rows follow through the same calls. Nothing
 * written is revisited, so the call order is the file order and the row count must be known first.
 */
#include "core/config/TableWriter.h"

#include <cassert>

namespace cw {

void TableWriter::WriteInt32(std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

void TableWriter::WriteString(std::string_view text) {
  assert(text.size() <= UINT32_MAX && "a table string must be shorter than 4 GiB");
  auto length = static_cast<std::uint32_t>(text.size());
  while (length >= 0x80) {
    // The cast keeps the low 8 bits: 300 is written as AC, then 02.
    bytes_.push_back(static_cast<std::uint8_t>(length | 0x80));
    length >>= 7;
  }
  bytes_.push_back(static_cast<std::uint8_t>(length));
  bytes_.insert(bytes_.end(), text.begin(), text.end());
}

void TableWriter::WriteHead(std::string_view header, std::int32_t rowCount, std::span<const Column> columns) {
  WriteString(header);
  WriteInt32(rowCount);
  WriteInt32(static_cast<std::int32_t>(columns.size()));
  for (const Column& c : columns) WriteString(c.name);
  for (const Column& c : columns) WriteString(c.type);
  for (const Column& c : columns) WriteString(c.flag);
}

}  // namespace cw
