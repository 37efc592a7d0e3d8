// TrackText: the plain-text side of the track and theme files. A file is UTF-8 lines; "#" starts
// a comment; words are separated by blanks (spaces and tabs). Numbers are plain decimals
// ("12", "-0.5", "+3"): no exponent, no "nan" or "inf", and at most kMaxNumber either way, so a
// typo never turns into a distance the builder cannot lay.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cw::levels {

class TrackText {
 public:
  static constexpr size_t kMaxLine = 1000;
  static constexpr double kMaxNumber = 100000;

  struct Line {
    int number = 0;
    std::string text;                // without its comment and outer blanks, shortened for messages
    std::vector<std::string> words;
    std::string error;               // a line that is not text, or too long
  };

  // The lines that hold an entry or a fault, in order; blank and comment-only lines are left out.
  static std::vector<Line> Split(std::string_view text);
  // The number a word holds; an empty string, or what is wrong with it.
  static std::string Number(std::string_view word, double& out);
  static std::string Integer(std::string_view word, int& out);
  // "FILE:LINE: ENTRY: WHAT".
  static std::string Message(const std::string& file, int line, const std::string& entry, const std::string& what);
  // A name that becomes a file name (a scene's, a theme's folder): 1 to 40 letters, digits and _,
  // so it can never step out of its folder or name a hidden file.
  static bool IsName(std::string_view name);
  // A number as a message shows it: "5", "2.5".
  static std::string Show(double v);
};

}  // namespace cw::levels
