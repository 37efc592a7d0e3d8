// TableDumper: prints what the game reads from a table file, using the game's own
// table parser, as JSON for people and tests to read.
// Depends on ConfigTable and nlohmann::ordered_json.
#pragma once

#include <cstdint>
#include <ostream>
#include <set>
#include <span>
#include <string>

#include <nlohmann/json.hpp>

namespace tables {

class TableDumper {
 public:
  // Prints {"keys": [every row key in file order], "data": {key: record}} to out, data
  // in first-occurrence order. The parser's log lines go to the engine log. Returns 0
  // when the file was read whole (rows refused as duplicates included), 1 when it
  // stopped early (what was read before is still printed).
  template <typename Table>
  static int Dump(std::span<const std::uint8_t> bytes, std::ostream& out) {
    auto table = Table::Create(bytes, false);
    const bool whole = table->Init(bytes);
    nlohmann::ordered_json json;
    json["keys"] = nlohmann::ordered_json::array();
    json["data"] = nlohmann::ordered_json::object();
    std::set<std::string, std::less<>> seen;
    for (const std::string& key : table->GetKeyList()) {
      json["keys"].push_back(key);
      if (!seen.insert(key).second) continue;
      json["data"][key] = table->GetDataDic().find(key)->second.ToJson();
    }
    // Replace bytes that are not UTF-8 rather than fail: a dump is for looking at damage.
    out << json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    return whole ? 0 : 1;
  }
};

}  // namespace tables
