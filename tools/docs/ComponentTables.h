// ComponentTables: the tables of docs/architecture.md that say which folder registers which
// component types, made from the registry itself: each folder's registration function is run
// alone into an empty registry and what it added is its row. A test compares them with the
// committed doc, so a type added, moved or renamed shows there at once.
#pragma once

#include <string>
#include <vector>

namespace cw::docs {

class ComponentTables {
 public:
  // The lines around the generated part of the doc.
  static constexpr const char* kBegin =
      "<!-- component tables: made from the registry by `charmwalk-docs components --write docs/architecture.md` -->";
  static constexpr const char* kEnd = "<!-- end of the component tables -->";

  struct Result {
    std::string markdown;               // the two tables, engine then game
    std::vector<std::string> unlisted;  // types the game registers that no listed folder gave
  };
  // Starts an engine of its own (none may be running).
  static Result Make();

  // The doc's text with the part between kBegin and kEnd replaced; false when it has no such part.
  static bool Replace(std::string& doc, const std::string& markdown);
  // The part between kBegin and kEnd, or nothing when the markers are missing.
  static std::string Part(const std::string& doc);
};

}  // namespace cw::docs
