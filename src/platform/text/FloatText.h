// Float <-> text the way std::to_chars / std::from_chars do it (shortest text that reads back to the
// same float; whole-text parsing), written on the C library so every standard library gives the same
// text, the web's older one too.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The shortest decimal that reads back as value, fixed or scientific, whichever is shorter (fixed on a
// tie): "1.5", "100", "1e+06", "1e-05", "-0", "inf", "-nan".
std::string FloatText(float value);

// The whole text as a float: an optional '-', digits with an optional point and exponent, or
// "inf"/"infinity"/"nan" in any case. No blanks, no '+', no hex; out of range is no value.
std::optional<float> ParseFloatText(std::string_view text);

}  // namespace engine
