/*
 * Turns the program's argument words into a CommandLine value, or into an error message when a
 * word can't be accepted. Parse walks the words once from left to right; options that take a value
 * pull the next word through a local helper that moves the same index on, and numbers go through
 * ParseInt. The first fault ends the walk, so no half-filled result reaches the caller. Usage is a
 * fixed text that Parse does not consult, so an option added or changed in one has to be carried
 * over to the other by hand.
 */
#include "app/CommandLine.h"

#include <charconv>

namespace cw {
namespace {

// Succeeds only when the whole text is one int: "12" passes, while "12x", " 12", "+12", an empty
// text and a number too big for int fail. A minus sign is accepted, so callers check the range
// themselves. After a failure out must not be used: "12x" has already written 12 to it.
bool ParseInt(const std::string& text, int& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

// The limits and defaults in this text are typed in by hand, so a change of a constant such as
// kMaxLevels does not show up here.
std::string CommandLine::Usage() {
  return "usage: charmwalk [--windowed WxH] [--fullscreen] [--data-dir DIR] [--level N] [--mute] [--seed N]\n"
         "                 [--autoplay] [--script FILE]\n"
         "       charmwalk --headless [--frames N] [--autoplay [--levels N]] [--soak-stats] [--sound-log] [--timings] [--script FILE] [--level N] [--seed N] [--data-dir DIR]\n"
         "       charmwalk --track FILE [--watch] [--autoplay] [--script FILE] [--headless] [--seed N] [--data-dir DIR]\n"
         "       charmwalk prefs list|get KEY|set KEY VALUE [--int|--float|--string]|reset [--data-dir DIR]\n"
         "       charmwalk --gallery [--gallery-item CHARACTER[:OUTFIT[:STATE]]] [--gallery-view VIEW] [--gallery-all]\n"
         "                 [--screenshot FILE --frames N | --headless --frames N | --gallery-list]\n"
         "       charmwalk --help | --version\n"
         "\n"
         "  --headless        no window, no GL, no sound; a fixed frame time, deterministic\n"
         "  --frames N        stop after N frames\n"
         "  --data-dir DIR    the player's data folder (default $XDG_DATA_HOME/charmwalk)\n"
         "  --package DIR     the packaged game data (default: beside the executable)\n"
         "  --settings FILE   the settings file (default: charmwalk.settings.json in the data folder)\n"
         "  --language NAME   the device language to report (English, ChineseSimplified, Japanese, ...)\n"
         "  --script FILE     injected input (headless or in a window), one event a line:\n"
         "                    FRAME down|up|move X Y   or   FRAME key escape|f12|space down|up\n"
         "  --autoplay        the bot plays through the panels as a player does; each level's end prints a\n"
         "                    `result {...}` line\n"
         "  --levels N        levels in a row (a loss and its replay count as two), at most 10000; then the run ends\n"
         "  --soak-stats      after each result line, a `soak {...}` line: memory, live objects, tweens,\n"
         "                    routines, pooled objects, listeners (for long runs that watch for growth)\n"
         "  --sound-log       a `sound {...}` line for every sound as it starts to be heard (the same headless)\n"
         "  --timings         at the end, how long each phase of the start took (window and GL context,\n"
         "                    shaders, engine and package, Java runtime, first scene, first frame)\n"
         "  --level N         start at build index N instead of the saved level\n"
         "  --track FILE      build the track file on the package's themes and play it as the level, with a\n"
         "                    fresh data folder unless --data-dir says (a track with faults: its messages, exit 1)\n"
         "  --watch           with --track, in a window: build again and restart the level whenever the file\n"
         "                    is saved; a track with faults shows its messages on screen until mended\n"
         "  --seed N          seed the game's random numbers\n"
         "  --screenshot FILE with a window: render --frames N frames (default 1), write FILE (PNG), quit\n"
         "  --windowed WxH    window size (default 540x960, portrait); --fullscreen fills the screen\n"
         "  --mute            no sound (the game runs on a silent audio device)\n"
         "  --gallery         every character in turn, playing each state of its controller\n"
         "  --gallery-item S  start the gallery at S, e.g. \"Player:3:跳舞\", \"Queen\", \"Player:2\"\n"
         "  --gallery-view V  front (three-quarter, default), back (as in the game), side or turntable\n"
         "  --gallery-all     every character, outfit and state in the round (else a shorter round)\n"
         "  --gallery-list    print every gallery item (CHARACTER:OUTFIT:STATE) and exit\n";
}

// Returns nothing and sets error at the first fault; on success error is left as it was. An empty
// list gives the defaults. "prefs" selects its mode only as the first word; anywhere later it is
// an unknown option.
std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
  CommandLine cl;
  size_t i = 0;
  if (!args.empty() && args[0] == "prefs") {
    cl.prefs = true;
    i = 1;
  }
  // Takes the word after the option and leaves i on it, so that the loop's ++i steps to the next
  // option. The word is taken whatever it looks like: "--script --mute" makes "--mute" the
  // script's name.
  auto value = [&](const std::string& option) -> std::optional<std::string> {
    if (i + 1 >= args.size()) {
      error = option + " needs a value";
      return std::nullopt;
    }
    return args[++i];
  };
  for (; i < args.size(); ++i) {
    // A reference to the element itself, not to position i, so it still names the option after
    // value() has moved i on.
    const std::string& a = args[i];
    // Tested before the prefs branch, so it works in both modes and at any place among the prefs
    // words, and is not passed on with them.
    if (a == "--data-dir") {
      auto v = value(a);
      if (!v) return std::nullopt;
      cl.dataDir = *v;
    } else if (cl.prefs) {
      cl.prefsArgs.push_back(a);  // the prefs command checks its own words
    } else if (a == "--help" || a == "-h") {
      cl.help = true;
    } else if (a == "--version") {
      cl.version = true;
    } else if (a == "--headless") {
      cl.headless = true;
    } else if (a == "--fullscreen") {
      cl.fullscreen = true;
    } else if (a == "--mute") {
      cl.mute = true;
    } else if (a == "--autoplay") {
      cl.autoplay = true;
    } else if (a == "--soak-stats") {
      cl.soakStats = true;
    } else if (a == "--sound-log") {
      cl.soundLog = true;
    } else if (a == "--timings") {
      cl.timings = true;
    } else if (a == "--watch") {
      cl.watch = true;
    } else if (a == "--gallery") {
      cl.gallery = true;
    } else if (a == "--gallery-list") {
      // The narrower gallery options switch the gallery on themselves, so --gallery need not be
      // given as well.
      cl.gallery = cl.galleryList = true;
    } else if (a == "--gallery-all") {
      cl.gallery = cl.galleryAll = true;
    } else if (a == "--gallery-item" || a == "--gallery-view") {
      auto v = value(a);
      if (!v) return std::nullopt;
      cl.gallery = true;
      if (a == "--gallery-item") {
        // The item is stored unchecked, unlike the view, which must be one of four words.
        cl.galleryItem = *v;
      } else if (*v == "front" || *v == "back" || *v == "side" || *v == "turntable") {
        cl.galleryView = *v;
      } else {
        error = "--gallery-view needs front, back, side or turntable, not \"" + *v + "\"";
        return std::nullopt;
      }
    } else if (a == "--frames" || a == "--levels" || a == "--level" || a == "--seed") {
      auto v = value(a);
      if (!v) return std::nullopt;
      int n = 0;
      // Zero passes; "-1" parses but is refused here, and a number beyond int gets the same
      // message. Since n is never negative, the cast to unsigned for the seed keeps its value.
      if (!ParseInt(*v, n) || n < 0) {
        error = a + " needs a whole number, not \"" + *v + "\"";
        return std::nullopt;
      }
      if (a == "--levels" && n > kMaxLevels) {
        error = "--levels is at most " + std::to_string(kMaxLevels) + ", not " + *v;
        return std::nullopt;
      }
      // The last else stands for --seed, so another option added to the condition above needs its
      // own branch before it.
      if (a == "--frames") cl.frames = n;
      else if (a == "--levels") cl.levels = n;
      else if (a == "--level") cl.level = n;
      else cl.seed = static_cast<unsigned>(n);
    } else if (a == "--windowed") {
      auto v = value(a);
      if (!v) return std::nullopt;
      // "540x960" splits at index 3 into "540" and "960". The npos test has to come first: npos +
      // 1 wraps to 0, so a plain "540" would otherwise be read as 540 by 540. A capital X is
      // refused, as is "540x960x2", whose second part is not a whole number.
      const size_t x = v->find('x');
      int w = 0, h = 0;
      if (x == std::string::npos || !ParseInt(v->substr(0, x), w) || !ParseInt(v->substr(x + 1), h) || w <= 0 || h <= 0) {
        error = "--windowed needs WIDTHxHEIGHT, not \"" + *v + "\"";
        return std::nullopt;
      }
      // A side of exactly kMaxWindowSide is still accepted.
      if (w > kMaxWindowSide || h > kMaxWindowSide) {
        error = "--windowed is at most " + std::to_string(kMaxWindowSide) + " pixels a side, not \"" + *v + "\"";
        return std::nullopt;
      }
      cl.windowed = std::make_pair(w, h);
    } else if (a == "--package" || a == "--script" || a == "--language" || a == "--screenshot" ||
               a == "--settings" || a == "--track") {
      // These texts are stored as given; whether a file exists or a language is known is not
      // checked here. The final else below stands for --language.
      auto v = value(a);
      if (!v) return std::nullopt;
      if (a == "--screenshot") cl.screenshot = *v;
      else if (a == "--package") cl.packageDir = *v;
      else if (a == "--script") cl.script = *v;
      else if (a == "--settings") cl.settingsFile = *v;
      else if (a == "--track") cl.track = *v;
      else cl.language = *v;
    } else {
      error = "unknown option \"" + a + "\"";
      return std::nullopt;
    }
  }
  // When an option is repeated, the last value wins. Options are not checked against each other,
  // so --watch without --track, for example, gets through to the caller.
  return cl;
}

}  // namespace cw
