/*
 * Checks a whole text for valid UTF-8 and then splits it into rows and fields in one forward pass.
 * Since the encoding check runs first, a bad byte anywhere leaves no rows at all, while a CSV
 * error keeps the rows completed before it. Both steps report through Fail, whose false result
 * they return directly.
 */
#include "CsvReader.h"

#include <cstdint>

namespace tables {

bool CsvReader::Fail(int line, std::string what) {
  errorLine_ = line;
  error_ = std::move(what);
  return false;
}

// Well-formed UTF-8 only: no overlong forms, no surrogates, nothing above U+10FFFF.
bool CsvReader::CheckUtf8(std::string_view text) {
  int line = 1;
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<std::uint8_t>(text[i]);
    if (b == '\n') ++line;
    if (b < 0x80) {
      ++i;
      continue;
    }
    int extra = 0;
    std::uint32_t cp = 0;
    // The smallest code point that needs this many bytes; a lower result is an overlong form, such
    // as C0 80 for 0.
    std::uint32_t min = 0;
    if ((b & 0xE0) == 0xC0) {
      extra = 1, cp = b & 0x1F, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
      extra = 2, cp = b & 0x0F, min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
      extra = 3, cp = b & 0x07, min = 0x10000;
    } else {
      return Fail(line, "invalid UTF-8 (byte " + std::to_string(i) + ")");
    }
    // Makes sure the continuation bytes exist before the loop below reads them.
    if (i + extra >= text.size()) {
      return Fail(line, "invalid UTF-8: sequence cut off at the end of the file");
    }
    for (int k = 1; k <= extra; ++k) {
      const auto c = static_cast<std::uint8_t>(text[i + k]);
      if ((c & 0xC0) != 0x80) return Fail(line, "invalid UTF-8 (byte " + std::to_string(i + k) + ")");
      cp = (cp << 6) | (c & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      return Fail(line, "invalid UTF-8 (byte " + std::to_string(i) + ")");
    }
    i += 1 + extra;
  }
  return true;
}

bool CsvReader::Parse(std::string_view text) {
  rows_.clear();
  errorLine_ = 0;
  error_.clear();
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  if (!CheckUtf8(text)) return false;

  const std::size_t n = text.size();
  std::size_t i = 0;
  int line = 1;
  while (i < n) {
    // A carriage return without a line feed does not count as an empty line; it goes on into the
    // row code, which refuses it.
    if (text[i] == '\n' || (text[i] == '\r' && i + 1 < n && text[i + 1] == '\n')) {  // empty line
      i += text[i] == '\r' ? 2 : 1;
      ++line;
      continue;
    }
    Row row{line, {}};
    for (;;) {
      Field field{{}, line};
      if (i < n && text[i] == '"') {
        ++i;
        for (;;) {
          // Names the line where the field opened, because line has by now run on to the end of
          // the text.
          if (i >= n) return Fail(field.line, "quoted field is never closed");
          const char c = text[i];
          if (c == '"') {
            if (i + 1 < n && text[i + 1] == '"') {
              field.text += '"';
              i += 2;
              continue;
            }
            ++i;
            break;
          }
          // Only the pair is turned into a line feed; a lone carriage return inside quotes is kept
          // as it is.
          if (c == '\r' && i + 1 < n && text[i + 1] == '\n') {
            field.text += '\n';
            i += 2;
            ++line;
          } else {
            if (c == '\n') ++line;
            field.text += c;
            ++i;
          }
        }
        if (i < n && text[i] != ',' && text[i] != '\n' && text[i] != '\r') {
          return Fail(line, "text after a closing quote (a quote inside a quoted field is written \"\")");
        }
      } else {
        while (i < n && text[i] != ',' && text[i] != '\n' && text[i] != '\r') {
          if (text[i] == '"') return Fail(line, "quote inside an unquoted field (quote the whole field)");
          field.text += text[i++];
        }
      }
      row.fields.push_back(std::move(field));
      if (i >= n) break;
      if (text[i] == ',') {
        // Going round again after a comma adds a field even when nothing follows, so "a," gives
        // two fields, the second empty.
        ++i;
        continue;
      }
      if (text[i] == '\r') {
        if (i + 1 >= n || text[i + 1] != '\n') return Fail(line, "carriage return without a line feed");
        ++i;
      }
      ++i;  // the LF
      ++line;
      break;
    }
    rows_.push_back(std::move(row));
  }
  // The line count has already moved on if the text ends in a line feed, so "a" with or without
  // one gives 2, and an empty text gives 1.
  endLine_ = (n > 0 && text[n - 1] != '\n') ? line + 1 : line;
  return true;
}

}  // namespace tables
