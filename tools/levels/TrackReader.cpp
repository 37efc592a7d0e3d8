/*
 * Reads a track's text into a Track and gathers the faults it finds instead of stopping at the
 * first. Read clears the old result, checks the scene's name, hands each readable line to
 * Parser::Entry and then calls Parser::Finish. Entry checks a line by itself and adds it to the
 * track when its parts are good; Finish checks what depends on several lines, such as missing
 * entries, overlaps and distances, and needs a good finish for that. Faults are kept with their
 * line numbers, so that Read can sort them into the order of the text before it turns them into
 * messages. The track is fit to build from only when Read returns true.
 */
#include "TrackReader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>

#include "TrackText.h"
#include "rules/Crossing.h"
#include "rules/GateOperation.h"

namespace cw::levels {

namespace {

using Line = TrackText::Line;
using Source = Track::Source;

constexpr int kMaxHearts = 20;
constexpr int kMaxValue = 99;
constexpr int kMinFinish = 30;
constexpr int kMaxFinish = 5000;
// Both ends are allowed: a gap of exactly 3 or 10 passes.
constexpr double kMinGap = 3, kMaxGap = 10;
constexpr double kSideLimit = Track::kRoadHalf - Track::kHerHalf;  // a character stands on the road
constexpr double kPropEdge = Track::kRoadHalf - 0.35;
constexpr double kFinishLine = 0.3;  // the finish line's trigger, either side of it

// What a thing takes of the road: along it (its triggers and itself) and across it.
struct Spot {
  double from, to, left, right;
  // Points into the track's own lists of gates, characters and crossings, so those must not grow
  // or be sorted while spots are in use.
  const Source* source;
};

std::string Head(const Source& s) {
  // "gate 95": the entry's word and its place, to name the other one of a clash.
  const size_t a = s.text.find(' ');
  // With no second space the whole text is kept, since substr takes npos as "to the end".
  const size_t b = a == std::string::npos ? a : s.text.find(' ', a + 1);
  return s.text.substr(0, b);
}

std::string Line_(int n) { return "(line " + std::to_string(n) + ")"; }

// Holds the state of one reading: the track being filled, the faults so far and which single
// entries have been seen. Entry must have run on the lines before Finish is called.
class Parser {
 public:
  // themes may be null; a theme's name is then taken as written, without a check that it exists.
  Parser(Track& track, const Themes* themes) : t_(track), themes_(themes) {}

  std::vector<std::pair<int, std::string>> faults;  // line, message without the file

  void Fail(const Line& l, const std::string& what) { faults.emplace_back(l.number, l.text + ": " + what); }
  void Fail(const Source& s, const std::string& what) { faults.emplace_back(s.line, s.text + ": " + what); }

  // Handles one line by its first word, so the line must have at least one. Most entries parse all
  // their values before testing any of them, so that a line with two bad numbers reports both.
  void Entry(const Line& l) {
    const std::string& w = l.words[0];
    const size_t args = l.words.size() - 1;
    const Source src{l.number, l.text};
    // args does not count the entry's own word: "gate 95 +5 x2" has 3. The fault is already
    // recorded when this returns false, so callers just return.
    auto usage = [&](size_t min, size_t max, const char* form) {
      if (args >= min && args <= max) return true;
      Fail(l, std::string("expected ") + form);
      return false;
    };
    // The first line to give a key keeps it, and a second one is refused with that line's number.
    // The key counts as given even if its values turn out bad, so Finish does not also report it
    // as missing.
    auto once = [&](const char* key) {
      auto [it, fresh] = singles_.emplace(key, l.number);
      if (!fresh) Fail(l, std::string(key) + " is given twice " + Line_(it->second));
      return fresh;
    };
    if (w == "theme") {
      if (!once("theme") || !usage(1, 1, "theme NAME")) return;
      if (themes_ && !themes_->Find(l.words[1])) {
        Fail(l, "unknown theme \"" + l.words[1].substr(0, 40) + "\" (the themes: " + themes_->Names() + ")");
        return;
      }
      t_.theme = l.words[1];
    } else if (w == "hearts") {
      if (!once("hearts") || !usage(1, 1, "hearts N")) return;
      if (auto n = Int(l, l.words[1], 0, kMaxHearts, "hearts")) t_.hearts = *n;
    } else if (w == "finish") {
      if (!once("finish") || !usage(1, 1, "finish Z")) return;
      if (auto z = Num(l, l.words[1])) {
        // Both bounds are allowed. The assignments after the else are joined by commas into one
        // statement, so finish, finishLine_ and finishSource_ are set together or not at all.
        if (*z < kMinFinish || *z > kMaxFinish)
          Fail(l, "the finish lies " + std::to_string(kMinFinish) + " to " + std::to_string(kMaxFinish) + " from her start");
        else
          t_.finish = *z, finishLine_ = l.number, finishSource_ = src;
      }
    } else if (w == "row") {
      if (!once("row") || !usage(1, Track::kMaxBlocks, "row M... (1 to 8 multipliers)")) return;
      // Gathered apart and assigned at the end, so a row with a fault leaves the track's row
      // untouched.
      std::vector<int> row;
      for (size_t i = 1; i < l.words.size(); ++i) {
        // "x3", "×3" and "3" all give 3. The multiplication sign takes two bytes in UTF-8, hence
        // the two removed.
        std::string_view m = l.words[i];
        if (m.starts_with("x")) m.remove_prefix(1);
        else if (m.starts_with("\xC3\x97")) m.remove_prefix(2);  // ×
        auto v = Int(l, m, 1, kMaxValue, "a multiplier");
        if (!v) return;
        // Equal neighbours pass: 1 2 2 3 is accepted, while 1 3 2 is refused at the 2.
        if (!row.empty() && *v < row.back()) {
          Fail(l, "the multipliers climb: x" + std::to_string(*v) + " after x" + std::to_string(row.back()));
          return;
        }
        row.push_back(*v);
      }
      t_.row = row;
    } else if (w == "hill" || w == "bend") {
      const bool hill = w == "hill";
      if (!usage(3, 3, hill ? "hill FROM TO H" : "bend FROM TO S")) return;
      auto a = Num(l, l.words[1]), b = Num(l, l.words[2]), h = Num(l, l.words[3]);
      if (!a || !b || !h) return;
      if (*a >= *b) return Fail(l, "FROM must lie before TO");
      if (*a < 0) return Fail(l, "before the start area (the road begins at 0)");
      if (hill) {
        // The limit holds for both signs, so a dip is bounded like a rise; the sway below is
        // treated the same way.
        if (std::fabs(*h) > Track::kMaxHill) return Fail(l, "a height of " + l.words[3] + " is over 3");
        t_.hills.push_back({*a, *b, *h, src});
      } else {
        if (std::fabs(*h) > Track::kMaxSway)
          return Fail(l, "a sway of " + l.words[3] + " is over 0.7, her lane would leave the road");
        t_.bends.push_back({*a, *b, *h, src});
      }
    } else if (w == "gate") {
      if (!usage(3, 3, "gate Z A B")) return;
      auto z = Num(l, l.words[1]);
      // Both sides are read before either is tested, so a pair with two bad operations gets a
      // message for each.
      auto a = Op(l, l.words[2]), b = Op(l, l.words[3]);
      if (z && a && b) t_.gates.push_back({*z, *a, *b, src});
    } else if (w == "man" || w == "couple") {
      const bool man = w == "man";
      if (!usage(2, man ? 2 : 3, man ? "man Z SIDE" : "couple Z SIDE [H]")) return;
      auto z = Num(l, l.words[1]);
      auto x = Side(l, l.words[2], man ? Track::kSpotX : Track::kCoupleX, kSideLimit);
      // A man carries 0 hearts, and so does a couple whose H is left out. CheckPlaces reads a
      // couple with 0 as a follower won by a kiss.
      std::optional<int> h = 0;
      if (args == 3) h = Int(l, l.words[3], 0, kMaxValue, "the woman's hearts");
      if (z && x && h) t_.characters.push_back({man ? Track::Kind::Man : Track::Kind::Couple, *z, *x, *h, 0, src});
    } else if (w == "queen") {
      if (!usage(2, 3, "queen Z H [E]")) return;
      auto z = Num(l, l.words[1]);
      auto h = Int(l, l.words[2], 1, kMaxValue, "the queen's hearts");
      // Without E she comes with the full entourage. An explicit 0 is allowed and means none.
      std::optional<int> e = Track::kMaxEntourage;
      if (args == 3) e = Int(l, l.words[3], 0, Track::kMaxEntourage, "her entourage");
      if (z && h && e) t_.characters.push_back({Track::Kind::Queen, *z, 0.0, *h, *e, src});
    } else if (w == "gap") {
      if (!usage(2, 3, "gap Z N [L]")) return;
      auto z = Num(l, l.words[1]);
      auto n = Int(l, l.words[2], 1, TrackReader::kMaxFollowers, "the planks");
      std::optional<double> len = Track::kGapLength;
      if (args == 3) {
        len = Num(l, l.words[3]);
        if (len && (*len < kMinGap || *len > kMaxGap)) return Fail(l, "a gap is 3 to 10 long, not " + l.words[3]);
      }
      if (!z || !n || !len) return;
      // Both sides are measured from the trigger: kGapLead + length is the far edge, and the last
      // plank may reach that point but not pass it.
      if (TrackReader::LastPlank(*n, *len) > Track::kGapLead + *len)
        return Fail(l, "a gap of " + TrackText::Show(*len) + " is too short to bridge with " + std::to_string(*n) + " followers");
      t_.crossings.push_back({Track::CrossingKind::Gap, *z, *n, *len, src});
    } else if (w == "high") {
      if (!usage(2, 2, "high Z N")) return;
      auto z = Num(l, l.words[1]);
      auto n = Int(l, l.words[2], 1, TrackReader::kMaxFollowers, "the followers");
      if (!z || !n) return;
      // Asks the game rule itself how many followers the columns take for n; n is accepted only if
      // it comes back unchanged.
      if (const int take = rules::Crossing::HighRoadTakes(*n); take != *n)
        return Fail(l, "a high road of " + std::to_string(*n) + " followers does not fill whole columns (they take " +
                           std::to_string(take) + "; " + WholeColumns() + " do)");
      t_.crossings.push_back({Track::CrossingKind::High, *z, *n, 0.0, src});
    } else if (w == "hands-off") {
      if (!once("hands-off") || !usage(0, 0, "hands-off, with nothing after it")) return;
      t_.handsOff = true;
    } else if (w == "prop") {
      if (!usage(3, 3, "prop KIND Z SIDE")) return;
      // Built once, on the first prop, and shared by later ones. The words are matched exactly, in
      // lower case.
      static const std::map<std::string, Track::PropKind> kinds = {
          {"pinwheel", Track::PropKind::Pinwheel}, {"balloon", Track::PropKind::Balloon}, {"swingsign", Track::PropKind::SwingSign}};
      const auto kind = kinds.find(l.words[1]);
      if (kind == kinds.end()) return Fail(l, "unknown prop \"" + l.words[1].substr(0, 40) + "\" (pinwheel, balloon, swingsign)");
      auto z = Num(l, l.words[2]);
      // left and right put a prop at the widest place allowed, 0.35 in from the road's edge; a
      // number may lie anywhere between the two.
      auto x = Side(l, l.words[3], kPropEdge, kPropEdge);
      if (z && x) t_.props.push_back({kind->second, *z, *x, src});
    } else {
      // The word is cut to 40 bytes to keep the message short.
      Fail(l, "unknown entry \"" + w.substr(0, 40) + "\"");
    }
  }

  void Finish(const Line* first) {
    const int at = first ? first->number : 1;
    for (const char* key : {"theme", "finish", "row"})
      if (!singles_.count(key)) faults.emplace_back(at, std::string(key) + ": missing (a track needs theme, finish and row)");
    // finishLine_ is still 0 when a finish was given but refused. Either way a fault is already
    // recorded, so the reading fails without these checks.
    if (!singles_.count("finish") || finishLine_ == 0) return;  // the places below are measured against it
    // The road builder cuts the road in this order. The sort must also come before CheckPlaces,
    // which keeps pointers to the crossings' sources.
    std::sort(t_.crossings.begin(), t_.crossings.end(), [](const auto& a, const auto& b) { return a.z < b.z; });
    CheckRoad();
    CheckPlaces();
  }

 private:
  // TrackText::Number returns a message, empty on success. On a fault the message is recorded
  // here, and the caller only has to notice the empty result.
  std::optional<double> Num(const Line& l, std::string_view word) {
    double v = 0;
    if (std::string bad = TrackText::Number(word, v); !bad.empty()) {
      Fail(l, bad);
      return std::nullopt;
    }
    return v;
  }

  // Both bounds are allowed; what names the value in the message. A word that is no integer gets
  // the integer parser's message instead of the one about the range.
  std::optional<int> Int(const Line& l, std::string_view word, int min, int max, const char* what) {
    int v = 0;
    std::string bad = TrackText::Integer(word, v);
    if (bad.empty() && (v < min || v > max))
      bad = std::string(what) + " must be " + std::to_string(min) + " to " + std::to_string(max) + ", not " + std::string(word);
    if (!bad.empty()) {
      Fail(l, bad);
      return std::nullopt;
    }
    return v;
  }

  // The first typed sign that begins the word decides: what follows it is good or faulty, and no
  // other operation is tried. If one sign began with another, the order of the table would matter.
  std::optional<Track::Operation> Op(const Line& l, std::string_view word) {
    for (const rules::GateOperation& op : rules::GateOperations())
      for (std::string_view sign : op.typed) {
        // An empty sign would match the start of any word, so it is skipped.
        if (sign.empty() || !word.starts_with(sign)) continue;
        const std::string_view n = word.substr(sign.size());
        int v = 0;
        std::string bad = TrackText::Integer(n, v);
        // Refuses a second sign after the operation's own: "+-5" leaves "-5", which is not taken
        // as adding minus five. Each test runs only while no fault is set, so a word gets one
        // message.
        if (bad.empty() && !n.empty() && (n[0] == '+' || n[0] == '-')) bad = "\"" + std::string(word) + "\" is no operation";
        // Asked before the range, so that a value the operation has no meaning for gets its own
        // message.
        if (bad.empty() && !op.Defined(v)) bad = "a " + std::string(op.word) + " gate of " + std::to_string(v);
        if (bad.empty() && (v < op.minOperand || v > op.maxOperand))
          bad = "an operation's N is " + std::to_string(op.minOperand) + " to " + std::to_string(op.maxOperand) + ", not " + std::string(n);
        if (!bad.empty()) {
          Fail(l, bad);
          return std::nullopt;
        }
        return Track::Operation{op.type, v};
      }
    Fail(l, "\"" + std::string(word.substr(0, 40)) + "\" is no operation (" + OperationForms() + ")");
    return std::nullopt;
  }

  // The needs of a high road that fill whole columns: "1, 3, 7, ... or 63".
  static std::string WholeColumns() {
    std::vector<int> whole;
    for (int n = 1; n <= TrackReader::kMaxFollowers; ++n)
      if (rules::Crossing::HighRoadTakes(n) == n) whole.push_back(n);
    std::string text;
    // The first number has nothing before it, the last has " or " and the others a comma: three
    // numbers read as "1, 3 or 7".
    for (size_t i = 0; i < whole.size(); ++i)
      text += (i == 0 ? "" : i + 1 == whole.size() ? " or " : ", ") + std::to_string(whole[i]);
    return text;
  }

  // The forms a gate's operation takes, as a designer types them: "+N, -N, xN, ÷N or /N".
  static std::string OperationForms() {
    std::string forms;
    for (const rules::GateOperation& op : rules::GateOperations()) {
      if (!forms.empty()) forms += ", ";
      forms += std::string(op.sign) + "N";
      // A sign off the keyboard with its typed stand-in.
      if (!op.sign.empty() && static_cast<unsigned char>(op.sign[0]) >= 0x80)
        for (std::string_view typed : op.typed)
          if (!typed.empty() && static_cast<unsigned char>(typed[0]) < 0x80) {
            forms += " or " + std::string(typed) + "N";
            break;
          }
    }
    return forms;
  }

  // Returns an offset from the centre line, negative to the left. The limit applies to typed
  // numbers and includes its own value; the named places are returned unchecked.
  std::optional<double> Side(const Line& l, std::string_view word, double named, double limit) {
    if (word == "left") return -named;
    if (word == "right") return named;
    auto x = Num(l, word);
    if (x && std::fabs(*x) > limit) {
      Fail(l, "the lane leaves the road");
      return std::nullopt;
    }
    return x;
  }

  // Hills and bends keep off the stretches that must run straight and level, and off each other.
  void CheckRoad() {
    struct Named {
      Track::Stretch s;
      std::string what;
    };
    std::vector<Named> straights;
    // Each straight stretch keeps a description of its cause, so that the message can name the
    // crossing and its line.
    for (const Track::Crossing& c : t_.crossings)
      straights.push_back({Track::StraightAround(c), Head(c.source) + " " + Line_(c.source.line)});
    // From 10 before the finish on, without end: with a finish at 200 no hill or bend may reach
    // past 190. The builder relies on this for the level ground under the stair and the row.
    const Track::Stretch finish{t_.finish - 10.0, 1e300};
    straights.push_back({finish, "the finish (from " + TrackText::Show(finish.from) + ")"});
    // Stretches that merely touch do not overlap: a hill from 20 to 40 may be followed by one from
    // 40 to 60.
    auto overlaps = [](double a0, double a1, double b0, double b1) { return a0 < b1 && b0 < a1; };
    auto check = [&](const Source& src, double from, double to, const char* must) {
      for (const Named& n : straights)
        if (overlaps(from, to, n.s.from, n.s.to)) {
          Fail(src, std::string("the road must run ") + must + " at " + n.what);
          return false;
        }
      return true;
    };
    for (size_t i = 0; i < t_.hills.size(); ++i) {
      const auto& h = t_.hills[i];
      if (!check(h.source, h.from, h.to, "level")) continue;
      // Compared only with the hills given earlier, so a clashing pair is reported once, at the
      // later entry. Hills are not compared with bends, which may share a stretch.
      for (size_t j = 0; j < i; ++j)
        if (overlaps(h.from, h.to, t_.hills[j].from, t_.hills[j].to)) {
          Fail(h.source, "overlaps " + t_.hills[j].source.text + " " + Line_(t_.hills[j].source.line));
          break;
        }
    }
    for (size_t i = 0; i < t_.bends.size(); ++i) {
      const auto& b = t_.bends[i];
      // Only bends are held off the start; a hill may begin at 0.
      if (b.from < Track::kStartStraight) {
        Fail(b.source, "the road must run straight at the start (up to " + TrackText::Show(Track::kStartStraight) + ")");
        continue;
      }
      if (!check(b.source, b.from, b.to, "straight")) continue;
      for (size_t j = 0; j < i; ++j)
        if (overlaps(b.from, b.to, t_.bends[j].from, t_.bends[j].to)) {
          Fail(b.source, "overlaps " + t_.bends[j].source.text + " " + Line_(t_.bends[j].source.line));
          break;
        }
    }
  }

  // Every thing between the start area and the finish, and no two on one spot.
  void CheckPlaces() {
    const double full = Track::kRoadHalf;
    const double half = Track::kTriggerDepth / 2;
    // Gates, queens and crossings take the full width of the road. Men and couples take just their
    // own lane, so two of them may stand side by side at the same z.
    std::vector<Spot> spots;
    for (const auto& g : t_.gates)
      spots.push_back({g.z - Track::kGateDepth / 2, g.z + Track::kGateDepth / 2, -full, full, &g.source});
    for (const auto& c : t_.characters) {
      if (c.kind == Track::Kind::Queen)
        spots.push_back({c.z - Track::kQueenLead - half, c.z + 2.7, -full, full, &c.source});
      else
        spots.push_back({c.z - Track::kSpotLead - half, c.z + 0.5, c.x - Track::kSpotHalfWidth, c.x + Track::kSpotHalfWidth,
                         &c.source});
    }
    for (const auto& c : t_.crossings) {
      if (c.kind == Track::CrossingKind::Gap)
        spots.push_back({c.z - Track::kGapLead - half, c.z + c.length + Track::kGapEnd + 0.5, -full, full, &c.source});
      else
        spots.push_back({c.z - Track::kStepLead - half, c.z + Track::kStepEnd + 0.5, -full, full, &c.source});
    }
    // Holds pointers into spots, which is why that list is complete before this one is begun.
    std::vector<const Spot*> placed;
    for (const Spot& s : spots) {
      // The test uses where the thing's ground begins, which for most entries is its trigger and
      // lies before the z that was typed; the message therefore gives that place.
      if (s.from < Track::kStartClear) {
        Fail(*s.source, "before the start area (it begins at " + TrackText::Show(s.from) + ", things stand from " +
                            TrackText::Show(Track::kStartClear) + " on)");
        continue;
      }
      // With a finish at 200 a thing's ground must end by 199.7.
      if (s.to > t_.finish - kFinishLine) {
        Fail(*s.source, "beyond the finish (" + TrackText::Show(t_.finish) + ")");
        continue;
      }
      placed.push_back(&s);
    }
    // Sorted along the road, a clash is found among the spots still open at each start.
    std::stable_sort(placed.begin(), placed.end(), [](const Spot* a, const Spot* b) { return a->from < b->from; });
    std::map<const Source*, const Source*> clash;  // the later line -> the earlier
    std::vector<const Spot*> open;
    for (const Spot* s : placed) {
      // Spots that end where this one starts, or before, cannot clash with it or with any later
      // one. Touching counts as clear.
      std::erase_if(open, [s](const Spot* o) { return o->to <= s->from; });
      for (const Spot* o : open) {
        if (!(s->left < o->right && o->left < s->right)) continue;
        const Source* later = s->source->line >= o->source->line ? s->source : o->source;
        const Source* earlier = later == s->source ? o->source : s->source;
        // emplace keeps the first clash found for a line, so an entry standing on several others
        // gets one message. The map runs in order of address, which does no harm because Read
        // sorts the faults.
        clash.emplace(later, earlier);
      }
      open.push_back(s);
    }
    for (const auto& [later, earlier] : clash)
      Fail(*later, "on the same spot as " + Head(*earlier) + " " + Line_(earlier->line));
    // A follower won by a kiss joins a while after it: a crossing or the finish line just beyond
    // would be met without him.
    auto kissTooNear = [&](double trigger) -> const Track::Character* {
      // Takes the first character in the list whose kiss trigger lies before the given one by less
      // than kKissJoin. Triggers at the same place as his, or before it, are no concern.
      for (const auto& c : t_.characters) {
        const bool kissed = c.kind == Track::Kind::Man || (c.kind == Track::Kind::Couple && c.hearts == 0);
        const double from = c.z - Track::kSpotLead;
        if (kissed && from < trigger && trigger - from < Track::kKissJoin) return &c;
      }
      return nullptr;
    };
    auto why = [](const Track::Character& c, const char* what, double from) {
      return "too near after " + Head(c.source) + " " + Line_(c.source.line) + ": the follower a kiss wins joins some 9 units " +
             "after it, so " + what + " lies " + TrackText::Show(Track::kKissJoin) + " beyond his trigger (from " +
             TrackText::Show(from) + " on)";
    };
    for (const auto& cross : t_.crossings) {
      const double lead = cross.kind == Track::CrossingKind::Gap ? Track::kGapLead : Track::kStepLead;
      // The comparison is between triggers, but the place offered in the message is a z to type,
      // so the lead is added back: the crossing may stand from his trigger + kKissJoin + lead on.
      if (const Track::Character* c = kissTooNear(cross.z - lead))
        Fail(cross.source, why(*c, "the crossing's trigger", c->z - Track::kSpotLead + Track::kKissJoin + lead));
    }
    // This fault belongs to the finish entry, whose source was kept for the purpose. The trigger
    // begins kFinishLine before the line, so the same length is added back to the place advised.
    if (const Track::Character* c = kissTooNear(t_.finish - kFinishLine))
      Fail(finishSource_, why(*c, "the line", c->z - Track::kSpotLead + Track::kKissJoin + kFinishLine));
    // Props are checked by their z alone and take no spot, so they may overlap other things. One
    // may stand exactly at the finish.
    for (const auto& p : t_.props) {
      if (p.z < Track::kStartClear)
        Fail(p.source, "before the start area (things stand from " + TrackText::Show(Track::kStartClear) + " on)");
      else if (p.z > t_.finish)
        Fail(p.source, "beyond the finish (" + TrackText::Show(t_.finish) + ")");
    }
  }

  Track& t_;
  const Themes* themes_;
  // Each entry that may be given once, with the line that gave it first.
  std::map<std::string, int> singles_;
  // 0 until an acceptable finish has been read.
  int finishLine_ = 0;
  Source finishSource_;
};

}  // namespace

double TrackReader::LastPlank(int followers, double length) {
  // From the trigger, kGapLead before the near edge, to the end trigger beyond the far edge and
  // kGapEnd below.
  const double along = Track::kGapLead + length + Track::kGapEnd;
  // The planks run down a slant, so the way is the hypotenuse of the distance along the road and
  // the drop of kGapEnd.
  return rules::Crossing::PlankAlong(followers, std::hypot(along, Track::kGapEnd), followers);
}

// Reserved names are compared without regard to case, so "start" is refused like "Start". The
// casts are needed because tolower is undefined for negative char values.
bool TrackReader::IsLevelName(std::string_view name) {
  auto same = [name](std::string_view reserved) {
    return name.size() == reserved.size() && std::equal(name.begin(), name.end(), reserved.begin(), [](char a, char b) {
             return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
  };
  return TrackText::IsName(name) && !same("BuildList") && !same("Start");
}

bool TrackReader::Read(std::string_view text, const std::string& file, const Themes* themes) {
  // Starting afresh lets one reader serve several files in turn. On failure track_ keeps whatever
  // was read.
  track_ = Track{};
  errors_.clear();
  track_.file = file;
  Parser parser(track_, themes);
  const std::string stem = std::filesystem::path(file).stem().string();
  if (!TrackText::IsName(stem))
    parser.faults.emplace_back(1, "file: the scene takes its name from the file's, which must be letters, digits and _");
  else if (!IsLevelName(stem))
    parser.faults.emplace_back(1, "file: the scene takes its name from the file's, and \"" + stem +
                                      "\" is the package's own (BuildList, Start)");
  track_.scene = stem;

  const std::vector<Line> lines = TrackText::Split(text);
  size_t entries = 0;
  for (const Line& l : lines) {
    if (!l.error.empty()) {
      parser.Fail(l, l.error);
      continue;
    }
    // Only readable lines count. The first line over the limit gets the message, and the ones
    // after it are passed over in silence.
    if (++entries > kMaxEntries) {
      if (entries == kMaxEntries + 1) parser.Fail(l, "more than " + std::to_string(kMaxEntries) + " entries; the rest are not read");
      continue;
    }
    parser.Entry(l);
  }
  const Line* first = nullptr;
  for (const Line& l : lines)
    if (l.error.empty()) {
      first = &l;
      break;
    }
  parser.Finish(first);

  // A stable sort keeps the faults of one line in the order they were found, and puts those from
  // Finish among the ones from Entry.
  std::stable_sort(parser.faults.begin(), parser.faults.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [line, what] : parser.faults) {
    // With three faults more than kMaxErrors, the first kMaxErrors are listed and a closing line
    // says "and 3 more errors", so the list is at most one longer than the limit.
    if (errors_.size() == kMaxErrors) {
      errors_.push_back(file + ": and " + std::to_string(parser.faults.size() - kMaxErrors) + " more errors");
      break;
    }
    errors_.push_back(file + ":" + std::to_string(line) + ": " + what);
  }
  return errors_.empty();
}

}  // namespace cw::levels
