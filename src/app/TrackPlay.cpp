/*
 * Keeps a package in step with one track file. Open must succeed first, as it makes the package,
 * the track builder and the temporary folder the rest use. Build reads and compiles the file and
 * passes the result to Install; Poll calls Build again when the text has changed. A failed rebuild
 * leaves built_ set, so packageDir() still names the built package.
 */
#include "app/TrackPlay.h"

#include <stdlib.h>

#include <nlohmann/json.hpp>

#include "levels/InputFile.h"
#include "levels/LevelCheckPackage.h"
#include "levels/TrackBuild.h"
#include "platform/resources/FileContents.h"

namespace cw {

namespace fs = std::filesystem;

namespace {

std::string Lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

// Whether the package already holds this material as built (then it need not be written, and
// the package's resources need not be copied to hold it).
bool PackageHas(const fs::path& file, const std::string& text) {
  // Parsed values are compared, so spacing alone makes no difference; a file or text that does not
  // parse counts as not held.
  std::string why;
  const auto have = engine::ReadJsonFile(file, why);
  if (!have) return false;
  const auto want = nlohmann::ordered_json::parse(text, nullptr, false);
  return !want.is_discarded() && *have == want;
}

}  // namespace

TrackPlay::TrackPlay() = default;

TrackPlay::~TrackPlay() {
  package_.reset();  // its own folder first
  std::error_code ec;
  // Empty when Open ended before making the folder. The error code keeps a failed removal from
  // throwing out of the destructor.
  if (!temp_.empty()) fs::remove_all(temp_, ec);
}

bool TrackPlay::Open(const fs::path& track, const fs::path& package, std::string& error) {
  track_ = track;
  gamePackage_ = package;
  package_ = std::make_unique<levels::LevelCheckPackage>();
  if (!package_->Open(package, error)) return false;
  package_->KeepStartOnly();
  build_ = std::make_unique<levels::TrackBuild>();
  if (!build_->Load(levels::TrackBuild::ThemesIn(package), levels::TrackBuild::BaseIn(package))) {
    error = Lines(build_->errors());
    if (!error.empty() && error.back() == '\n') error.pop_back();
    return false;
  }
  std::string pattern = (fs::temp_directory_path() / "charmwalk-track-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    error = "cannot make a temporary folder under " + fs::temp_directory_path().string();
    return false;
  }
  temp_ = pattern;
  std::error_code ec;
  fs::create_directory(dataDir(), ec);
  return true;
}

const fs::path& TrackPlay::packageDir() const { return built_ ? package_->dir() : gamePackage_; }

bool TrackPlay::Build() {
  std::string text, error;
  std::error_code ec;
  savedAt_ = fs::last_write_time(track_, ec);
  if (!levels::InputFile::Read(track_, text, error)) {
    // No text marks the failure as reported, so Poll stays quiet until the file can be read again.
    lastText_.reset();
    messages_ = error + "\n";
    return false;
  }
  // Kept before compiling, so a text that does not build is not tried again at each poll.
  lastText_ = text;
  levels::TrackBuild::Level level;
  if (!build_->BuildText(text, track_.string(), level)) {
    messages_ = Lines(build_->errors());
    return false;
  }
  if (!Install(level.scene, level.json, level.materials)) return false;
  messages_.clear();
  built_ = true;
  return true;
}

bool TrackPlay::Install(const std::string& scene, const std::string& json,
                        const std::vector<std::pair<std::string, std::string>>& materials) {
  std::string error;
  for (const auto& [path, text] : materials) {
    if (PackageHas(gamePackage_ / "Resources" / path, text)) continue;
    if (!package_->AddResource(path, text, error)) {
      messages_ = error + "\n";
      return false;
    }
  }
  const int index = package_->Add(scene, json, error);
  // An index other than 1 fails even when it is valid, because the window loop restarts at
  // kLevelIndex.
  if (index != kLevelIndex) {
    messages_ = (index < 0 ? error : track_.string() + ": its level did not land after the start-up scene") + "\n";
    return false;
  }
  return true;
}

TrackPlay::Change TrackPlay::Poll() {
  std::string text, error;
  if (!levels::InputFile::Read(track_, text, error)) {
    if (!lastText_) return Change::None;  // already reported
    // The first miss counts 1 and waits; the second counts 2 and goes on to Build, which reports
    // it if the file still cannot be read.
    if (++unreadPolls_ < 2) return Change::None;
  } else if (lastText_ && text == *lastText_) {
    unreadPolls_ = 0;
    return Change::None;
  }
  unreadPolls_ = 0;
  return Build() ? Change::Built : Change::Failed;
}

}  // namespace cw
