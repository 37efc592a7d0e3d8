// TrackPlay: a designer's track file played as the level (charmwalk --track FILE). The track is
// built in memory by the track library on the package's own themes and base scene, into a
// package of its own: a temporary folder that links the game's package (its files are not
// copied) with the built level as the build list's one level scene. Unless the command line
// names a data folder, the game plays with a fresh one there too, so the player's own progress
// is left as it was. The folder goes with this object.
//
// With --watch the window loop polls it: a change of the file is built again; a good build
// restarts the game on it, a failed one leaves its messages to be shown over the game.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace cw::levels {
class LevelCheckPackage;
class TrackBuild;
}  // namespace cw::levels

namespace cw {

class TrackPlay {
 public:
  enum class Change { None, Built, Failed };
  // The track's build index in its package: the level after the start-up scene.
  static constexpr int kLevelIndex = 1;

  TrackPlay();
  ~TrackPlay();
  TrackPlay(const TrackPlay&) = delete;
  TrackPlay& operator=(const TrackPlay&) = delete;

  // Reads the package's build list, themes and base scene; false with error when there is
  // nothing to build on (no package there, or its track files are missing or faulty).
  bool Open(const std::filesystem::path& track, const std::filesystem::path& package, std::string& error);
  // Builds the file as it is now; false with the reasons in messages().
  bool Build();
  // The file read again: when its text has changed since the last build, it is built again.
  // A file that is missing or unreadable once is waited for one poll more (an editor saving
  // by rename has it gone for a moment).
  Change Poll();

  // The last failed build's messages, one a line ("FILE:LINE: ENTRY: WHAT").
  const std::string& messages() const { return messages_; }
  // A build has succeeded: packageDir() holds its level.
  bool built() const { return built_; }
  // The package to run with: the game's own until a build has succeeded.
  const std::filesystem::path& packageDir() const;
  // A fresh data folder, removed with the rest.
  std::filesystem::path dataDir() const { return temp_ / "data"; }
  const std::filesystem::path& track() const { return track_; }
  // When the file was last written, as the last build found it (for the time a restart took).
  std::filesystem::file_time_type savedAt() const { return savedAt_; }

 private:
  bool Install(const std::string& scene, const std::string& json,
               const std::vector<std::pair<std::string, std::string>>& materials);

  std::filesystem::path track_, gamePackage_, temp_;
  std::unique_ptr<levels::TrackBuild> build_;
  std::unique_ptr<levels::LevelCheckPackage> package_;
  std::optional<std::string> lastText_;  // what the last build read (none: it could not read)
  int unreadPolls_ = 0;
  std::string messages_;
  bool built_ = false;
  std::filesystem::file_time_type savedAt_{};
};

}  // namespace cw
