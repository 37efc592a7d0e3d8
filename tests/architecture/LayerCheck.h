// LayerCheck: which folders of src/ may include which, as the table under "### Allowed
// includes" in docs/architecture.md says, and the includes of a source tree that break it.
// The table is the only statement of the layers; the doc and the check read the same rows.
//
// A row names a folder (`core/events`) and the folders its files may include besides their
// own. A name on the right covers the folders under it (`core` is every core/ folder). A file
// or an include belongs to the longest folder of the table that holds it.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace cw::test {

class LayerCheck {
 public:
  // The table of a markdown file; nullopt with `error` set when there is none or a row is
  // malformed.
  static std::optional<LayerCheck> FromDoc(const std::filesystem::path& doc, std::string& error);
  static std::optional<LayerCheck> FromMarkdown(const std::string& text, std::string& error);

  // One line per quoted include under srcDir that the table does not allow, the file shown
  // from srcDir's own name on:
  //   src/core/events/BaseEvent.h:14: core/events -> core/startup (#include "core/startup/GameBase.h")
  std::vector<std::string> Check(const std::filesystem::path& srcDir) const;

  const std::map<std::string, std::set<std::string>>& allowed() const { return allowed_; }

 private:
  // The longest folder of the table holding the path ("core/events/GameBase.h"), or "".
  std::string FolderOf(const std::string& path) const;
  bool Allows(const std::string& from, const std::string& to) const;

  std::map<std::string, std::set<std::string>> allowed_;
};

}  // namespace cw::test
