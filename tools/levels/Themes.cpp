/*
 * Parses the palette text into themes in file order and looks them up by name. A theme line opens
 * a block, and the colour lines after it fill the theme opened last. Faults are collected rather
 * than ending the pass, so one run reports those of many lines. What depends on a whole block, the
 * required colours and the fog's default, is settled after the last line.
 */
#include "Themes.h"

#include <map>

#include "TrackText.h"

namespace cw::levels {

namespace {

// The colours a theme must give; the others default to those of the first level's scenery.
constexpr const char* kRequired[] = {"sky", "horizon", "ground", "road", "side", "line", "light"};

// Looks the key up in a table of member pointers, built once and applied to whichever theme is
// passed; null for an unknown key. The result points into t, so Read uses it before themes_ can
// grow and move its elements.
Themes::Colour* Slot(Themes::Theme& t, std::string_view key) {
  static const std::map<std::string_view, Themes::Colour Themes::Theme::*> slots = {
      {"sky", &Themes::Theme::sky},       {"horizon", &Themes::Theme::horizon}, {"fog", &Themes::Theme::fog},
      {"ambient", &Themes::Theme::ambient}, {"ground", &Themes::Theme::ground}, {"sand", &Themes::Theme::sand},
      {"grass", &Themes::Theme::grass},   {"tree", &Themes::Theme::tree},       {"road", &Themes::Theme::road},
      {"side", &Themes::Theme::side},     {"line", &Themes::Theme::line},      {"light", &Themes::Theme::light}};
  const auto it = slots.find(key);
  return it == slots.end() ? nullptr : &(t.*(it->second));
}

}  // namespace

bool Themes::Read(std::string_view text, const std::string& file) {
  themes_.clear();
  errors_.clear();
  // Grows together with themes_, so index i means the same theme in both.
  std::vector<std::map<std::string, int>> given;  // per theme: the colours given, at their lines
  auto fail = [&](const TrackText::Line& l, const std::string& what) {
    errors_.push_back(TrackText::Message(file, l.number, l.text, what));
  };
  for (const TrackText::Line& l : TrackText::Split(text)) {
    if (!l.error.empty()) {
      fail(l, l.error);
      continue;
    }
    const std::string& key = l.words[0];
    if (key == "theme") {
      if (l.words.size() != 2) {
        fail(l, "expected theme NAME");
        continue;
      }
      // It names the folder of the theme's materials; its colours are still read, for their faults.
      if (!TrackText::IsName(l.words[1])) fail(l, "a theme's name is letters, digits and _");
      if (const Theme* t = Find(l.words[1])) {
        fail(l, "theme " + t->name + " is given twice (line " + std::to_string(t->sourceLine) + ")");
        continue;
      }
      Theme t;
      t.name = l.words[1];
      t.sourceLine = l.number;
      // Negative parts cannot come from a colour line, which must lie in 0 to 1, so they mark a
      // fog not given.
      t.fog = {-1, -1, -1};  // the horizon's unless given
      t.ambient = {0.55, 0.58, 0.7};
      t.sand = {1.0, 0.88, 0.72};
      t.grass = {0.62, 0.86, 0.58};
      t.tree = {0.98, 0.66, 0.78};
      themes_.push_back(t);
      given.emplace_back();
      continue;
    }
    if (themes_.empty()) {
      fail(l, "before the first theme");
      continue;
    }
    Colour* slot = Slot(themes_.back(), key);
    if (!slot) {
      fail(l, "unknown entry \"" + l.words[0].substr(0, 40) + "\"");
      continue;
    }
    if (l.words.size() != 4) {
      fail(l, "expected " + key + " R G B (each 0 to 1)");
      continue;
    }
    // Only accepted colours are recorded: after a refused "sky 0 2 0", a second sky line is not a
    // duplicate.
    if (const auto it = given.back().find(key); it != given.back().end()) {
      fail(l, key + " is given twice (line " + std::to_string(it->second) + ")");
      continue;
    }
    // Filled apart from the theme and copied only when all three parts pass, so a refused line
    // leaves the slot as it was. The loop stops at the first bad part: "sky 0.5 1.2 7" reports
    // only 1.2.
    Colour c{};
    bool ok = true;
    for (int i = 0; i < 3 && ok; ++i) {
      std::string bad = TrackText::Number(l.words[i + 1], c[i]);
      if (bad.empty() && (c[i] < 0 || c[i] > 1)) bad = "a colour's part is 0 to 1, not " + l.words[i + 1];
      if (!bad.empty()) fail(l, bad), ok = false;
    }
    if (!ok) continue;
    *slot = c;
    given.back()[key] = l.number;
  }
  // Waits for the end of the text because a block's colours may come in any order, with fog ahead
  // of horizon. A missing colour has no line of its own, so its message points at the theme's.
  for (size_t i = 0; i < themes_.size(); ++i) {
    Theme& t = themes_[i];
    for (const char* key : kRequired)
      if (!given[i].count(key))
        errors_.push_back(TrackText::Message(file, t.sourceLine, "theme " + t.name, std::string("lacks ") + key));
    if (t.fog[0] < 0) t.fog = t.horizon;
  }
  if (themes_.empty() && errors_.empty()) errors_.push_back(TrackText::Message(file, 1, "theme", "no theme in the file"));
  return errors_.empty();
}

// The pointer leads into themes_ and lasts until the next Read or the end of this object; null
// when no theme has exactly this name.
const Themes::Theme* Themes::Find(std::string_view name) const {
  for (const Theme& t : themes_)
    if (t.name == name) return &t;
  return nullptr;
}

std::string Themes::Names() const {
  std::string out;
  for (const Theme& t : themes_) out += (out.empty() ? "" : ", ") + t.name;
  return out;
}

}  // namespace cw::levels
