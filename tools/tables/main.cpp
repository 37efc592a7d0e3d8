// charmwalk-tables: the build-time exporter of the game's configuration tables, and a
// dump that shows what the game reads from a table file.
//
//   charmwalk-tables export SRC.csv OUT.bytes --table NAME
//   charmwalk-tables dump FILE.bytes --table NAME
//   charmwalk-tables --help
//
// CSV source format (assets/config/NAME.csv):
//   - UTF-8; a leading byte order mark is allowed. RFC 4180 quoting: a field in double
//     quotes may hold commas, line breaks and quotes written twice (""). Rows end in LF
//     or CRLF; empty lines are skipped.
//   - Row 1: the column names. Row 2: the column types, "string" or "int". Row 3: the
//     column flags, "key" or empty. Then one row per record.
//   - The columns must be exactly the record's fields in the record's order with the
//     record's types (BasicConfig: Id,data; Language: Id,ChineseSimplified,English,
//     Japanese; MusicData: ID,Name,Type,Default,Size, the last three int).
//   - The key column (Id, or ID for MusicData) must be flagged "key"; keys must be
//     unique, not empty and without white space around them. Ints are 32-bit decimal
//     (an optional '-' and digits). Every row has one field per column.
// A CSV with any fault is refused as a whole: every fault is printed on stderr as
// "FILE:LINE: what is wrong", nothing is written (an existing OUT is left as it was),
// and the exit code is 1.
//
// Exit codes: 0 done; 1 CSV refused, OUT not writable, or a dumped file that ends early;
// 2 bad arguments, unknown table name or unreadable input file.
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "TableDumper.h"
#include "TableExporter.h"
#include "core/config/BasicConfig.h"
#include "core/config/Language.h"
#include "core/config/MusicData.h"
#include "platform/resources/FileContents.h"

namespace {

constexpr const char* kUsage =
    "usage: charmwalk-tables export SRC.csv OUT.bytes --table NAME\n"
    "       charmwalk-tables dump FILE.bytes --table NAME\n"
    "       charmwalk-tables --help\n"
    "\n"
    "export  checks a table's CSV source and writes it in the game's table format\n"
    "dump    parses a table file with the game's parser and prints it as JSON\n"
    "        {\"keys\": [...], \"data\": {key: {field: value}}}; parser messages go to stderr\n"
    "\n"
    "tables: BasicConfig, Language, MusicData\n"
    "exit:   0 done, 1 CSV refused / write failed / file ends early, 2 usage or unreadable input\n";

int Usage(std::string_view problem) {
  std::cerr << "charmwalk-tables: " << problem << "\n" << kUsage;
  return 2;
}

// The file's bytes, or nothing with why ("a folder, not a file", "cannot be read: ...").
std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& path, std::string& why) {
  const auto text = engine::ReadFileContents(path, why);
  if (!text) return std::nullopt;
  return std::vector<std::uint8_t>(text->begin(), text->end());
}

template <typename Table>
int Run(std::string_view command, const std::vector<std::string>& paths, const std::vector<std::uint8_t>& input) {
  if (command == "export") {
    std::string_view text(reinterpret_cast<const char*>(input.data()), input.size());
    return tables::TableExporter::Export<typename Table::Item>(Table::TableName, paths[0], text, paths[1], std::cerr);
  }
  return tables::TableDumper::Dump<Table>(std::span<const std::uint8_t>(input), std::cout);
}

}  // namespace

int main(int argc, char** argv) {
  std::signal(SIGXFSZ, SIG_IGN);  // a write past a file-size limit fails and says so
  std::vector<std::string_view> args(argv + 1, argv + argc);
  for (std::string_view a : args) {
    if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return 0;
    }
  }
  if (args.empty()) return Usage("no command");
  const std::string_view command = args[0];
  if (command != "export" && command != "dump") return Usage("unknown command '" + std::string(command) + "'");

  std::optional<std::string> table;
  std::vector<std::string> paths;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--table") {
      if (i + 1 >= args.size()) return Usage("--table needs a table name");
      table = std::string(args[++i]);
    } else if (args[i].starts_with("--table=")) {
      table = std::string(args[i].substr(8));
    } else if (args[i].starts_with("--")) {
      return Usage("unknown option '" + std::string(args[i]) + "'");
    } else {
      paths.emplace_back(args[i]);
    }
  }
  const std::size_t wanted = command == "export" ? 2 : 1;
  if (paths.size() != wanted) {
    return Usage(command == "export" ? "export needs SRC.csv and OUT.bytes" : "dump needs one FILE");
  }
  if (!table) return Usage("missing --table NAME");
  if (*table != cw::BasicConfig::TableName && *table != cw::Language::TableName &&
      *table != cw::MusicData::TableName) {
    return Usage("unknown table '" + *table + "'");
  }

  std::string why;
  const auto input = ReadFile(paths[0], why);
  if (!input) {
    std::cerr << "charmwalk-tables: cannot read " << paths[0] << ": " << why << "\n";
    return 2;
  }
  if (*table == cw::BasicConfig::TableName) return Run<cw::BasicConfig>(command, paths, *input);
  if (*table == cw::Language::TableName) return Run<cw::Language>(command, paths, *input);
  return Run<cw::MusicData>(command, paths, *input);
}
