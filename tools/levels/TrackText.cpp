/*
 * Turns the raw text of a file into numbered, word-split lines, and words into checked numbers.
 * Split gives a line either its words or an error, and it checks the bytes before it cuts off the
 * comment, so a bad byte inside a comment is still a fault. Number and Integer return an empty
 * string on success and the fault otherwise, and write out only on success. Nothing is kept
 * between calls.
 */
#include "TrackText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace cw::levels {

namespace {

constexpr size_t kShownText = 60;

bool Blank(char c) { return c == ' ' || c == '\t'; }

// The length of the UTF-8 sequence at s[i], or 0 when it is not one.
size_t Utf8Length(std::string_view s, size_t i) {
  const auto b = static_cast<unsigned char>(s[i]);
  size_t n = 0;
  unsigned min = 0;
  unsigned cp = 0;
  if (b < 0x80) return 1;
  if ((b & 0xE0) == 0xC0) n = 2, cp = b & 0x1F, min = 0x80;
  else if ((b & 0xF0) == 0xE0) n = 3, cp = b & 0x0F, min = 0x800;
  else if ((b & 0xF8) == 0xF0) n = 4, cp = b & 0x07, min = 0x10000;
  else return 0;
  // A sequence cut short by the end of the line fails here, which also keeps s[i + k] below in
  // range.
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    const auto c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (c & 0x3F);
  }
  // The minimum refuses overlong forms: C1 81 decodes to 0x41, below 0x80. UTF-16 surrogates and
  // values past the last code point fail too.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

// What is wrong with a line's bytes, or "".
std::string CheckBytes(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    if ((b < 0x20 && b != '\t') || b == 0x7F) return "not text (a control character)";
    const size_t n = Utf8Length(s, i);
    if (n == 0) return "not text (not UTF-8)";
    i += n;
  }
  return "";
}

std::string Shorten(std::string_view s) {
  if (s.size() <= kShownText) return std::string(s);
  // s[cut] is the first byte dropped; while it is a continuation byte the cut would split a
  // character, so it moves back.
  size_t cut = kShownText;
  while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
  return std::string(s.substr(0, cut)) + "...";
}

std::string Quote(std::string_view word) {
  std::string q(1, '"');
  q.append(Shorten(word));
  q.push_back('"');
  return q;
}

}  // namespace

std::vector<TrackText::Line> TrackText::Split(std::string_view text) {
  std::vector<Line> out;
  // A byte order mark is no part of the first entry.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  int number = 0;
  size_t at = 0;
  // The <= gives a text ending in a newline one more, empty piece, which the break below drops
  // instead of counting it as a line.
  while (at <= text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(at, end - at);
    const bool last = end == text.size();
    at = end + 1;
    ++number;
    if (last && raw.empty()) break;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    Line line;
    line.number = number;
    // The length counts comment and blanks too, since neither is removed yet.
    if (raw.size() > kMaxLine) {
      line.text = Shorten(raw);
      line.error = "a line of " + std::to_string(raw.size()) + " bytes (at most " + std::to_string(kMaxLine) + ")";
      out.push_back(std::move(line));
      continue;
    }
    if (std::string bad = CheckBytes(raw); !bad.empty()) {
      // A fixed word stands in, so the bad bytes are not echoed in a message.
      line.text = "line";
      line.error = std::move(bad);
      out.push_back(std::move(line));
      continue;
    }
    // A # cuts even inside a word: "gate#5" leaves "gate".
    if (const size_t hash = raw.find('#'); hash != std::string_view::npos) raw = raw.substr(0, hash);
    while (!raw.empty() && Blank(raw.front())) raw.remove_prefix(1);
    while (!raw.empty() && Blank(raw.back())) raw.remove_suffix(1);
    if (raw.empty()) continue;
    line.text = Shorten(raw);
    for (size_t i = 0; i < raw.size();) {
      while (i < raw.size() && Blank(raw[i])) ++i;
      size_t j = i;
      while (j < raw.size() && !Blank(raw[j])) ++j;
      if (j > i) line.words.emplace_back(raw.substr(i, j - i));
      i = j;
    }
    out.push_back(std::move(line));
  }
  return out;
}

std::string TrackText::Number(std::string_view word, double& out) {
  std::string_view s = word;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) s.remove_prefix(1);
  bool digits = false;
  bool point = false;
  // This scan refuses "1e5", "nan" and "inf", which from_chars would take; ".5" and "5." pass.
  for (char c : s) {
    if (c >= '0' && c <= '9') digits = true;
    else if (c == '.' && !point) point = true;
    else return Quote(word) + " is not a number";
  }
  if (!digits) return Quote(word) + " is not a number";
  double v = 0;
  // from_chars accepts a leading minus but no plus. word[0] exists, as a digit was found.
  const std::string plain(word[0] == '+' ? word.substr(1) : word);
  const auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), v);
  if (ec != std::errc() || end != plain.data() + plain.size() || !std::isfinite(v) || std::fabs(v) > kMaxNumber)
    return Quote(word) + " is out of range (at most " + Show(kMaxNumber) + " either way)";
  out = v;
  return "";
}

std::string TrackText::Integer(std::string_view word, int& out) {
  double v = 0;
  if (std::string bad = Number(word, v); !bad.empty()) return bad;
  // "5.0" is refused for its point, though its value is whole. Number's limit keeps the cast
  // within int.
  if (v != std::floor(v) || word.find('.') != std::string_view::npos) return Quote(word) + " is not a whole number";
  out = static_cast<int>(v);
  return "";
}

std::string TrackText::Message(const std::string& file, int line, const std::string& entry, const std::string& what) {
  return file + ":" + std::to_string(line) + ": " + entry + ": " + what;
}

// Three fixed decimals mean the zero stripping stops at the point: "100000.000" becomes "100000".
// -0.0001 prints as "-0.000" and ends as "0".
std::string TrackText::Show(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

bool TrackText::IsName(std::string_view name) {
  return !name.empty() && name.size() <= 40 &&
         std::all_of(name.begin(), name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

}  // namespace cw::levels
