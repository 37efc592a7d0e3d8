// CsvReader: splits a CSV text (RFC 4180) into rows of fields, keeping the line each
// field starts on so that the exporter can point at the line that is wrong.
//   - UTF-8; a leading byte order mark is skipped; invalid UTF-8 is an error.
//   - Fields are separated by commas, rows by LF or CRLF.
//   - A field in double quotes may hold commas, line breaks and doubled quotes ("");
//     a CRLF inside quotes is read as LF, so a checkout's line endings never change a text.
//   - A quote inside an unquoted field, text after a closing quote, an unclosed quote
//     and a lone CR are errors.
//   - Empty lines between rows are skipped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tables {

class CsvReader {
 public:
  struct Field {
    std::string text;
    int line = 0;
  };
  struct Row {
    int line = 0;  // where the row starts
    std::vector<Field> fields;
  };

  // Parses text; on failure ErrorLine() and Error() say where and what, and Rows()
  // holds the rows before it.
  bool Parse(std::string_view text);

  const std::vector<Row>& Rows() const { return rows_; }
  // The line after the last one (for "something is missing at the end" messages).
  int EndLine() const { return endLine_; }
  int ErrorLine() const { return errorLine_; }
  const std::string& Error() const { return error_; }

 private:
  bool Fail(int line, std::string what);
  bool CheckUtf8(std::string_view text);

  std::vector<Row> rows_;
  int endLine_ = 1;
  int errorLine_ = 0;
  std::string error_;
};

}  // namespace tables
