// charmwalk-sounds: synthesises the game's sound clips.
//   charmwalk-sounds MusicData.csv OUTDIR   one OUTDIR/<Name>.wav for every row of the table
//   charmwalk-sounds --list                 the clip names it has recipes for
// A table naming a clip without a recipe is refused before anything is written, and each file
// is written beside its place and renamed, so a failed run never leaves a half-written clip.
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CsvReader.h"
#include "Synth.h"

namespace {

int Usage() {
  std::cerr << "usage: charmwalk-sounds MusicData.csv OUTDIR\n       charmwalk-sounds --list\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::signal(SIGXFSZ, SIG_IGN);  // a write past a file-size limit fails and says so
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && args[0] == "--list") {
    for (const std::string& name : sounds::RecipeNames()) std::cout << name << "\n";
    return 0;
  }
  if (args.size() != 2) return Usage();
  const std::filesystem::path table = args[0];
  const std::filesystem::path outDir = args[1];

  std::error_code kind;
  if (std::filesystem::is_directory(table, kind)) {
    std::cerr << table.string() << ": a folder, not a file\n";
    return 1;
  }
  std::ifstream in(table, std::ios::binary);
  if (!in) {
    std::cerr << table.string() << ": cannot read\n";
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  tables::CsvReader csv;
  if (!csv.Parse(text.str())) {
    std::cerr << table.string() << ":" << csv.ErrorLine() << ": " << csv.Error() << "\n";
    return 1;
  }
  const auto& rows = csv.Rows();
  if (rows.empty()) {
    std::cerr << table.string() << ":1: no header row\n";
    return 1;
  }
  int nameColumn = -1;
  for (size_t i = 0; i < rows[0].fields.size(); ++i)
    if (rows[0].fields[i].text == "Name") nameColumn = static_cast<int>(i);
  if (nameColumn < 0) {
    std::cerr << table.string() << ":" << rows[0].line << ": no \"Name\" column\n";
    return 1;
  }

  // Rows 2 and 3 hold the column types and flags.
  std::vector<std::string> names;
  std::set<std::string> seen;
  for (size_t r = 3; r < rows.size(); ++r) {
    const auto& fields = rows[r].fields;
    if (static_cast<int>(fields.size()) <= nameColumn) {
      std::cerr << table.string() << ":" << rows[r].line << ": the row has no Name\n";
      return 1;
    }
    const std::string& name = fields[nameColumn].text;
    if (name.empty()) {
      std::cerr << table.string() << ":" << rows[r].line << ": empty Name\n";
      return 1;
    }
    if (!sounds::Recipe(name)) {
      std::cerr << table.string() << ":" << rows[r].line << ": no sound recipe for clip \"" << name << "\"\n";
      return 1;
    }
    if (seen.insert(name).second) names.push_back(name);
  }

  std::error_code ec;
  std::filesystem::create_directories(outDir, ec);
  if (ec) {
    std::cerr << outDir.string() << ": cannot create: " << ec.message() << "\n";
    return 1;
  }
  for (const std::string& name : names) {
    const sounds::Buffer clip = sounds::Recipe(name)();
    const std::filesystem::path file = outDir / (name + ".wav");
    const std::filesystem::path partial = outDir / (name + ".wav.part");
    if (!sounds::WriteWav(partial.string(), clip)) {
      std::filesystem::remove(partial, ec);
      std::cerr << partial.string() << ": cannot write\n";
      return 1;
    }
    std::filesystem::rename(partial, file, ec);
    if (ec) {
      std::filesystem::remove(partial, ec);
      std::cerr << file.string() << ": cannot write\n";
      return 1;
    }
    std::cout << file.string() << " (" << clip.seconds() << " s)\n";
  }
  return 0;
}
