/*
 * Turns the markdown table of allowed includes into a map from folder to permitted folders, then
 * holds a source tree to it. FromDoc reads the file and hands the text to FromMarkdown, which
 * gives either a complete table or an error, so a half-read table cannot reach Check. Check maps
 * each file and each quoted include to its longest matching folder through FolderOf and asks
 * Allows about the pair. Problems come back as text in sorted file order, and an empty list means
 * that nothing was found to report.
 */
#include "architecture/LayerCheck.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

namespace cw::test {
namespace {

constexpr const char* kHeading = "### Allowed includes";

// Also strips the carriage return that getline leaves on files with CRLF line ends; a blank line
// gives an empty string.
std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// The outer pipes go first, otherwise the leading one would yield an empty first cell: "| `util` |
// `platform` |" gives exactly two cells.
std::vector<std::string> Cells(const std::string& row) {
  std::vector<std::string> cells;
  std::string line = Trim(row);
  if (!line.empty() && line.front() == '|') line.erase(0, 1);
  if (!line.empty() && line.back() == '|') line.pop_back();
  std::stringstream ss(line);
  for (std::string cell; std::getline(ss, cell, '|');) cells.push_back(Trim(cell));
  return cells;
}

// The slash after the prefix matters: `core` covers "core/events" but not "corelib/x".
bool Under(const std::string& path, const std::string& folder) {
  return path == folder || (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/');
}

}  // namespace

std::optional<LayerCheck> LayerCheck::FromDoc(const std::filesystem::path& doc, std::string& error) {
  std::ifstream in(doc, std::ios::binary);
  if (!in) {
    error = doc.string() + ": cannot be read";
    return std::nullopt;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  auto check = FromMarkdown(ss.str(), error);
  if (!check) error = doc.string() + ": " + error;
  return check;
}

std::optional<LayerCheck> LayerCheck::FromMarkdown(const std::string& text, std::string& error) {
  std::vector<std::string> lines;
  std::stringstream ss(text);
  for (std::string line; std::getline(ss, line);) lines.push_back(line);
  size_t i = 0;
  while (i < lines.size() && Trim(lines[i]) != kHeading) ++i;
  if (i == lines.size()) {
    error = std::string("no \"") + kHeading + "\" section";
    return std::nullopt;
  }
  // The first table of the section: a header row, the separator row, then one row per folder.
  while (++i < lines.size() && Trim(lines[i]).rfind('|', 0) != 0 && Trim(lines[i]).rfind('#', 0) != 0) {
  }
  // The search stops at a heading too, so a table in a later section is not taken for this one.
  if (i == lines.size() || Trim(lines[i]).rfind('|', 0) != 0) {
    error = std::string("no table under \"") + kHeading + "\"";
    return std::nullopt;
  }
  // Skips the header and separator rows unread. This may step past the end when nothing follows,
  // which the loop condition checks before it touches a line.
  i += 2;
  static const std::regex folder("[a-z][a-z0-9_]*(/[a-z0-9_]+)*");
  static const std::regex quoted("`([^`]*)`");
  LayerCheck check;
  // Checking waits until all rows are read because a row may name a folder whose own row comes
  // further down.
  std::vector<std::pair<int, std::string>> named;  // (line, folder) on the right, checked at the end
  for (; i < lines.size() && Trim(lines[i]).rfind('|', 0) == 0; ++i) {
    const int lineNo = static_cast<int>(i) + 1;
    const std::string where = "line " + std::to_string(lineNo) + ": ";
    const auto cells = Cells(lines[i]);
    std::smatch m;
    // The first cell must be one backticked name and nothing else. Columns after the second are
    // ignored, which leaves room for remarks.
    if (cells.size() < 2 || !std::regex_match(cells[0], m, std::regex("`([^`]*)`")) || !std::regex_match(m[1].str(), folder)) {
      error = where + "expected | `folder` | `folder`, ... | in the first two columns";
      return std::nullopt;
    }
    const std::string from = m[1].str();
    // A second row is refused, not merged, so that one row states everything a folder may include.
    if (check.allowed_.count(from)) {
      error = where + "`" + from + "` has a second row";
      return std::nullopt;
    }
    // Creates the entry even when the second column is only a dash: the folder is then known, with
    // an empty set.
    std::set<std::string>& to = check.allowed_[from];
    const std::string& list = cells[1];
    for (auto it = std::sregex_iterator(list.begin(), list.end(), quoted); it != std::sregex_iterator(); ++it) {
      const std::string name = (*it)[1].str();
      if (!std::regex_match(name, folder)) {
        error = where + "`" + name + "` is not a folder name";
        return std::nullopt;
      }
      to.insert(name);
      named.emplace_back(lineNo, name);
    }
    // Nothing but the names, commas and the dash of "includes nothing" in the second column.
    const std::string rest = std::regex_replace(list, quoted, "");
    // The dash is an alternative outside the brackets because it takes several bytes in UTF-8, and
    // a bracket set would match those bytes one at a time. A bare name without backticks survives
    // the removal and is reported.
    if (std::regex_replace(rest, std::regex("[ ,]|—"), "") != "") {
      error = where + "the second column lists folders in backticks, separated by commas (\"" + list + "\")";
      return std::nullopt;
    }
  }
  if (check.allowed_.empty()) {
    error = std::string("the table under \"") + kHeading + "\" has no rows";
    return std::nullopt;
  }
  for (const auto& [lineNo, name] : named) {
    // A name counts as known when a row equals it or lies under it, so `core` may be listed with
    // only `core/events` in the table. A misspelled name matches nothing and is refused.
    const bool known = std::any_of(check.allowed_.begin(), check.allowed_.end(),
                                   [&](const auto& row) { return Under(row.first, name); });
    if (!known) {
      error = "line " + std::to_string(lineNo) + ": `" + name + "` has no row of its own";
      return std::nullopt;
    }
  }
  return check;
}

// Folders that hold the same path are prefixes of it and so differ in length, which rules out a
// tie: "core/events/E.h" fits `core` and `core/events` and goes to the latter.
std::string LayerCheck::FolderOf(const std::string& path) const {
  std::string best;
  for (const auto& [folder, to] : allowed_)
    if (Under(path, folder) && folder.size() > best.size()) best = folder;
  return best;
}

// The left side is looked up exactly, so a subfolder with its own row inherits nothing from its
// parent's row. The right side covers subfolders through Under.
bool LayerCheck::Allows(const std::string& from, const std::string& to) const {
  if (from == to) return true;
  const auto row = allowed_.find(from);
  if (row == allowed_.end()) return false;
  return std::any_of(row->second.begin(), row->second.end(), [&](const std::string& e) { return Under(to, e); });
}

std::vector<std::string> LayerCheck::Check(const std::filesystem::path& srcDir) const {
  // Anchored at the line start, so an include behind // does not match; neither do includes in
  // angle brackets.
  static const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
  static const std::set<std::string> kSourceExtensions = {".h", ".hpp", ".cpp", ".cc", ".inl"};
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(srcDir, ec); !ec && it != std::filesystem::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_regular_file() && kSourceExtensions.count(it->path().extension().string())) files.push_back(it->path());
  // Directory iteration has no fixed order; sorting keeps the report the same from run to run.
  std::sort(files.begin(), files.end());

  std::vector<std::string> problems;
  // A missing or unreadable tree becomes a problem of its own, otherwise the empty file list would
  // look like a pass.
  if (ec) problems.push_back(srcDir.string() + ": " + ec.message());
  for (const auto& file : files) {
    const std::string rel = std::filesystem::relative(file, srcDir).generic_string();
    const std::string shown = (srcDir.filename() / rel).generic_string();  // "src/core/..."
    const std::string from = FolderOf(rel);
    if (from.empty()) {
      problems.push_back(shown + ": its folder has no row in the table");
      continue;
    }
    std::ifstream in(file, std::ios::binary);
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
      ++lineNo;
      std::smatch m;
      if (!std::regex_search(line, m, include)) continue;
      const std::string target = m[1].str();
      // Include paths are resolved from srcDir, not from the including file, so a bare "B.h"
      // beside its includer falls in no folder and is reported.
      const std::string to = FolderOf(target);
      const std::string at = shown + ":" + std::to_string(lineNo) + ": ";
      if (to.empty()) problems.push_back(at + from + " -> ? (#include \"" + target + "\" is in no folder of the table)");
      else if (!Allows(from, to)) problems.push_back(at + from + " -> " + to + " (#include \"" + target + "\")");
    }
  }
  return problems;
}

}  // namespace cw::test
