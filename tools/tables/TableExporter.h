// TableExporter: turns a table's CSV source into the game's table file. The CSV must
// have exactly the record's columns, in the record's order, with the record's types;
// it is checked whole before anything is written, and a refused CSV writes nothing.
// Depends on CsvReader, TableWriter and the record types of src/core/config.
#pragma once

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "CsvReader.h"
#include "core/config/TableReader.h"
#include "core/config/TableWriter.h"

namespace tables {

class TableExporter {
 public:
  // Checks csvText (read from csvPath) against Item's columns and, when it is sound,
  // writes the table file to outPath through a temporary file renamed into place.
  // Returns the exit code: 0 written; 1 refused, with every problem printed to err as
  // "csvPath:LINE: what is wrong" and no file written or changed.
  template <typename Item>
  static int Export(std::string_view tableName, const std::string& csvPath, std::string_view csvText,
                    const std::string& outPath, std::ostream& err);

  // Strict decimal int32: an optional '-', then digits only.
  static bool ParseInt32(std::string_view text, std::int32_t& out);
  // Writes bytes to path via a temporary file beside it; on failure nothing is left behind.
  static bool WriteFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes,
                                  std::string& error);

 private:
  static std::string Quote(std::string_view text) { return "\"" + std::string(text) + "\""; }
};

template <typename Item>
int TableExporter::Export(std::string_view tableName, const std::string& csvPath, std::string_view csvText,
                          const std::string& outPath, std::ostream& err) {
  constexpr std::size_t n = Item::FieldNames.size();
  std::vector<std::string> problems;
  auto problem = [&](int line, const std::string& what) {
    problems.push_back(csvPath + ":" + std::to_string(line) + ": " + what);
  };
  auto refuse = [&] {
    for (const std::string& p : problems) err << p << '\n';
    return 1;
  };

  std::string expected;
  for (std::string_view name : Item::FieldNames) expected += (expected.empty() ? "" : ",") + std::string(name);
  std::size_t keyIndex = 0;
  while (Item::FieldNames[keyIndex] != Item::KeyColumn) ++keyIndex;

  CsvReader csv;
  if (!csv.Parse(csvText)) {
    problem(csv.ErrorLine(), csv.Error());
    return refuse();
  }
  const std::vector<CsvReader::Row>& rows = csv.Rows();
  auto checkWidth = [&](const CsvReader::Row& row, const char* what) {
    if (row.fields.size() == n) return true;
    problem(row.line, std::string(what) + " has " + std::to_string(row.fields.size()) + " fields, expected " +
                          std::to_string(n) + " (" + expected + ")");
    return false;
  };
  auto missing = [&](const char* what) {
    problem(csv.EndLine(), std::string("missing the row of ") + what);
    return refuse();
  };

  // The head rows first: the data rows can only be checked against sound columns.
  if (rows.empty()) return missing("column names");
  const CsvReader::Row& names = rows[0];
  if (checkWidth(names, "the row of column names")) {
    for (std::size_t i = 0; i < n; ++i) {
      if (names.fields[i].text != Item::FieldNames[i]) {
        problem(names.fields[i].line, "column " + std::to_string(i + 1) + " is " + Quote(names.fields[i].text) +
                                          ", expected " + Quote(Item::FieldNames[i]) + " (columns: " + expected + ")");
      }
    }
  }
  if (!problems.empty()) return refuse();

  if (rows.size() < 2) return missing("column types (string or int)");
  const CsvReader::Row& types = rows[1];
  if (checkWidth(types, "the row of column types")) {
    for (std::size_t i = 0; i < n; ++i) {
      if (types.fields[i].text != Item::FieldTypes[i]) {
        problem(types.fields[i].line, "column " + Quote(Item::FieldNames[i]) + " has type " +
                                          Quote(types.fields[i].text) + ", expected " + Quote(Item::FieldTypes[i]));
      }
    }
  }

  if (rows.size() < 3) return missing("column flags (key or empty)");
  const CsvReader::Row& flags = rows[2];
  if (checkWidth(flags, "the row of column flags")) {
    for (std::size_t i = 0; i < n; ++i) {
      const std::string& flag = flags.fields[i].text;
      if (!flag.empty() && flag != "key") {
        problem(flags.fields[i].line, "column " + Quote(Item::FieldNames[i]) + " has flag " + Quote(flag) +
                                          "; a flag is \"key\" or empty");
      }
    }
    // Unflagged, every row would land under the empty key and all but the first be lost.
    if (flags.fields[keyIndex].text != "key") {
      problem(flags.fields[keyIndex].line, "the key column " + Quote(Item::KeyColumn) + " is not flagged \"key\"");
    }
  }
  if (!problems.empty()) return refuse();

  std::map<std::string, int, std::less<>> keyLines;
  cw::TableWriter body;
  for (std::size_t r = 3; r < rows.size(); ++r) {
    const CsvReader::Row& row = rows[r];
    if (!checkWidth(row, "row")) continue;
    for (std::size_t i = 0; i < n; ++i) {
      const CsvReader::Field& field = row.fields[i];
      if (Item::FieldTypes[i] == cw::TableReader::IntType) {
        std::int32_t value = 0;
        if (!ParseInt32(field.text, value)) {
          problem(field.line, "column " + Quote(Item::FieldNames[i]) + ": " + Quote(field.text) +
                                  " is not a 32-bit integer");
        }
        body.WriteInt32(value);
      } else {
        body.WriteString(field.text);
      }
    }
    const CsvReader::Field& key = row.fields[keyIndex];
    if (key.text.empty()) {
      problem(key.line, "empty key in column " + Quote(Item::KeyColumn));
    } else if (key.text.find_first_of(" \t\r\n\f\v") == 0 || key.text.find_last_of(" \t\r\n\f\v") == key.text.size() - 1) {
      // Lookups trim the id they are given, so such a row could never be found.
      problem(key.line, "key " + Quote(key.text) + " has white space around it");
    } else if (auto [it, added] = keyLines.try_emplace(key.text, key.line); !added) {
      problem(key.line, "duplicate key " + Quote(key.text) + " (first on line " + std::to_string(it->second) + ")");
    }
  }
  const std::size_t rowCount = rows.size() - 3;
  if (rowCount > static_cast<std::size_t>(INT32_MAX)) problem(rows.back().line, "too many rows");
  if (!problems.empty()) return refuse();

  std::vector<cw::TableWriter::Column> columns;
  for (std::size_t i = 0; i < n; ++i) {
    columns.push_back({std::string(Item::FieldNames[i]), std::string(Item::FieldTypes[i]), flags.fields[i].text});
  }
  cw::TableWriter file;
  file.WriteHead("charmwalk table " + std::string(tableName), static_cast<std::int32_t>(rowCount), columns);
  std::vector<std::uint8_t> bytes = file.TakeBytes();
  bytes.insert(bytes.end(), body.Bytes().begin(), body.Bytes().end());
  std::string error;
  if (!WriteFileAtomically(outPath, bytes, error)) {
    err << outPath << ": " << error << '\n';
    return 1;
  }
  return 0;
}

}  // namespace tables
