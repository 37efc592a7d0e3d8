// CommandLine: the options of the charmwalk executable.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace cw {

struct CommandLine {
  // The longest run of --levels: a soak plays a few hundred, and 10000 levels are hours of play.
  static constexpr int kMaxLevels = 10000;
  // The widest window of --windowed, on either side.
  static constexpr int kMaxWindowSide = 16384;

  bool help = false;
  bool version = false;
  bool headless = false;
  bool fullscreen = false;
  bool mute = false;
  bool autoplay = false;
  bool soakStats = false;  // a `soak {...}` line after each result line
  bool soundLog = false;   // a `sound {...}` line for every sound heard
  bool timings = false;    // `timings: <phase> <ms> ms` lines for the start's phases, at the end
  int frames = -1;  // -1: until the game quits
  int levels = -1;  // -1: one (the run ends with the first level's end)
  std::optional<int> level;
  std::optional<unsigned> seed;
  std::optional<std::pair<int, int>> windowed;
  std::filesystem::path dataDir;   // empty: the default data folder
  std::filesystem::path packageDir;  // empty: found beside the executable
  std::filesystem::path script;
  std::filesystem::path screenshot;  // with a window: render, write this PNG after --frames, quit
  std::filesystem::path settingsFile;  // empty: <data folder>/charmwalk.settings.json if any
  std::string language;  // empty: the system's
  std::filesystem::path track;  // a track file to build and play as the level
  bool watch = false;           // with track, in a window: rebuild and restart on each save
  std::vector<std::string> prefsArgs;  // set when the first word is "prefs"
  bool prefs = false;
  // The character gallery instead of the game (any --gallery-* option implies --gallery).
  bool gallery = false;
  bool galleryList = false;   // print every gallery item and exit
  bool galleryAll = false;    // every character, outfit and state in the gallery's round
  std::string galleryItem;    // "Character[:outfit[:state]]" to start at; empty: the first
  std::string galleryView;    // "front" (default), "back", "side" or "turntable"

  // Parses argv; on a bad option returns nothing and fills error.
  static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
  static std::string Usage();
};

}  // namespace cw
