#include "platform/text/FloatText.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

// Digits d1d2...dn and exponent e of value = 0.d1d2...dn * 10^(e+1), i.e. d1.d2...dn * 10^e.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

bool ReadsBack(const std::string& digits, int exponent, float value) {
  std::string text = digits.substr(0, 1);
  if (digits.size() > 1) text += "." + digits.substr(1);
  text += "e" + std::to_string(exponent);
  return std::strtof(text.c_str(), nullptr) == value;
}

// Parses "d.ddde±x" as printf writes it.
Decimal FromScientific(const char* text) {
  Decimal d;
  const char* p = text;
  for (; *p && *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') d.digits += *p;
  }
  d.exponent = *p == 'e' ? std::atoi(p + 1) : 0;
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// The n-digit neighbour of digits (one unit in the last place up or down), renormalised.
std::optional<Decimal> Step(const Decimal& d, size_t n, int direction) {
  std::string digits = d.digits;
  digits.resize(n, '0');
  int exponent = d.exponent;
  int i = static_cast<int>(n) - 1;
  if (direction > 0) {
    while (i >= 0 && digits[i] == '9') digits[i--] = '0';
    if (i < 0) {
      digits.insert(digits.begin(), '1');
      digits.pop_back();
      ++exponent;
    } else {
      ++digits[i];
    }
  } else {
    while (i >= 0 && digits[i] == '0') digits[i--] = '9';
    if (i < 0) return std::nullopt;
    --digits[i];
    if (digits[0] == '0') {
      if (n == 1) return std::nullopt;
      digits.erase(digits.begin());
      digits.push_back('9');
      --exponent;
    }
  }
  Decimal out{digits, exponent};
  while (out.digits.size() > 1 && out.digits.back() == '0') out.digits.pop_back();
  return out;
}

// The fewest digits that read back; of those, the nearest to the value. The correctly rounded
// n digits are the nearest, but next to a power of two the gap below is half the gap above, so a
// neighbour may read back where the rounded digits do not.
Decimal Shortest(float value) {
  for (int n = 1; n <= 9; ++n) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.*e", n - 1, static_cast<double>(value));
    const Decimal rounded = FromScientific(buffer);
    if (ReadsBack(rounded.digits, rounded.exponent, value)) return rounded;
    std::optional<Decimal> best;
    double bestDistance = 0;
    for (int direction : {-1, 1}) {
      const std::optional<Decimal> near = Step(rounded, static_cast<size_t>(n), direction);
      if (!near || !ReadsBack(near->digits, near->exponent, value)) continue;
      const std::string text = near->digits.substr(0, 1) + "." + near->digits.substr(1) + "e" +
                               std::to_string(near->exponent);
      const double distance = std::fabs(std::strtod(text.c_str(), nullptr) - static_cast<double>(value));
      if (!best || distance < bestDistance) {
        best = near;
        bestDistance = distance;
      }
    }
    if (best) return *best;
  }
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%.8e", static_cast<double>(value));
  return FromScientific(buffer);
}

std::string Scientific(const Decimal& d) {
  std::string text = d.digits.substr(0, 1);
  if (d.digits.size() > 1) text += "." + d.digits.substr(1);
  char exponent[16];
  std::snprintf(exponent, sizeof exponent, "e%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
  return text + exponent;
}

// A whole number is written with all its digits, exact, as to_chars does: 1073741824, not 1073741800.
std::string Fixed(const Decimal& d, float value) {
  const int n = static_cast<int>(d.digits.size());
  if (d.exponent < 0) return "0." + std::string(static_cast<size_t>(-d.exponent - 1), '0') + d.digits;
  if (d.exponent + 1 >= n) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(value));
    return buffer;
  }
  return d.digits.substr(0, static_cast<size_t>(d.exponent + 1)) + "." +
         d.digits.substr(static_cast<size_t>(d.exponent + 1));
}

bool EqualsIgnoringCase(std::string_view text, std::string_view word) {
  if (text.size() != word.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
    if (c != word[i]) return false;
  }
  return true;
}

bool IsDecimalNumber(std::string_view text) {
  size_t i = 0;
  size_t mantissaDigits = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++mantissaDigits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++mantissaDigits;
  }
  if (mantissaDigits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    const size_t start = j;
    while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
    if (j > start) i = j;  // "1e" and "1e+" are the number 1 followed by text
  }
  return i == text.size();
}

}  // namespace

std::string FloatText(float value) {
  const std::string sign = std::signbit(value) ? "-" : "";
  if (std::isnan(value)) return sign + "nan";
  if (std::isinf(value)) return sign + "inf";
  if (value == 0) return sign + "0";
  const Decimal d = Shortest(std::fabs(value));
  const std::string fixed = Fixed(d, std::fabs(value));
  const std::string scientific = Scientific(d);
  return sign + (scientific.size() < fixed.size() ? scientific : fixed);
}

std::optional<float> ParseFloatText(std::string_view text) {
  std::string_view body = text;
  const bool negative = !body.empty() && body[0] == '-';
  if (negative) body.remove_prefix(1);
  if (EqualsIgnoringCase(body, "inf") || EqualsIgnoringCase(body, "infinity")) {
    return negative ? -HUGE_VALF : HUGE_VALF;
  }
  // "nan" or "nan(" letters, digits and '_' ")".
  if (body.size() >= 3 && EqualsIgnoringCase(body.substr(0, 3), "nan")) {
    std::string_view rest = body.substr(3);
    bool payload = rest.empty();
    if (rest.size() >= 2 && rest.front() == '(' && rest.back() == ')') {
      payload = true;
      for (char c : rest.substr(1, rest.size() - 2)) {
        const bool word = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        payload = payload && word;
      }
    }
    if (payload) return negative ? -std::nanf("") : std::nanf("");
  }
  if (!IsDecimalNumber(body)) return std::nullopt;
  const std::string copy(text);
  errno = 0;
  char* end = nullptr;
  const float value = std::strtof(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size()) return std::nullopt;
  // Too large, or so small that nothing but zero is left: not a float.
  if (errno == ERANGE && (std::isinf(value) || value == 0)) return std::nullopt;
  return value;
}

}  // namespace engine
