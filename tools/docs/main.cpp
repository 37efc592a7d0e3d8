// charmwalk-docs: the parts of the docs that are made from the code.
//   charmwalk-docs components                 prints the component tables
//   charmwalk-docs components --write FILE    puts them into FILE between their markers
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "ComponentTables.h"

namespace {

constexpr const char* kUsage = "usage: charmwalk-docs components [--write FILE]";

}  // namespace

// Returns 0 when all went well, 1 for an unlisted type or a file that cannot be read, matched or
// written, and 2 for bad arguments.
int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  // True only with exactly four entries, so argv[3] exists wherever write holds; "components
  // --write" without a file ends in the usage error.
  const bool write = argc == 4 && std::string(argv[2]) == "--write";
  if (command == "--help") {
    std::cout << kUsage << "\n";
    return 0;
  }
  if (command != "components" || !(argc == 2 || write)) {
    std::cerr << "charmwalk-docs: " << (command.empty() ? "no command" : "cannot use the arguments") << "\n" << kUsage << "\n";
    return 2;
  }
  const cw::docs::ComponentTables::Result tables = cw::docs::ComponentTables::Make();
  // Goes to stderr to keep the printed Markdown clean. It stops nothing: the tables are still
  // printed or written, and only the exit code tells.
  for (const std::string& name : tables.unlisted)
    std::cerr << "charmwalk-docs: " << name << " is registered by no folder the tables list (tools/docs/ComponentTables.cpp)\n";
  if (!write) {
    std::cout << tables.markdown;
    return tables.unlisted.empty() ? 0 : 1;
  }
  const std::string file = argv[3];
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::string doc = text.str();
  if (!in || !cw::docs::ComponentTables::Replace(doc, tables.markdown)) {
    std::cerr << "charmwalk-docs: " << file << ": cannot be read, or has no line \"" << cw::docs::ComponentTables::kBegin
              << "\" followed by \"" << cw::docs::ComponentTables::kEnd << "\"\n";
    return 1;
  }
  // Opening truncates the file, so this waits until the old text is read and its markers are
  // found.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << doc;
  // Flushing here brings out a failed write while it can still be reported; the destructor would
  // drop it silently.
  if (!out.flush()) {
    std::cerr << "charmwalk-docs: " << file << ": cannot be written\n";
    return 1;
  }
  return tables.unlisted.empty() ? 0 : 1;
}
