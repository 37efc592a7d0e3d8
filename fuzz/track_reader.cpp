// The designer's track files (assets/tracks/*.track) as charmwalk-levels reads them; a track
// the reader takes is laid out as its scene too, which must come out as JSON with finite numbers.
#include <cmath>
#include <cstdlib>

#include "FuzzSupport.h"
#include "Themes.h"
#include "TrackBuilder.h"
#include "TrackReader.h"

namespace {

bool Finite(const cw::levels::TrackBuilder::Json& j) {
  if (j.is_number_float()) return std::isfinite(j.get<double>());
  if (j.is_structured())
    for (const auto& v : j)
      if (!Finite(v)) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  cw::fuzz::QuietLog();
  static const cw::levels::Themes themes = [] {
    cw::levels::Themes t;
    t.Read("theme meadow\nsky 0.45 0.72 0.98\nhorizon 1 0.83 0.76\nground 0.46 0.7 0.45\nroad 0.97 0.77 0.8\n"
           "side 0.78 0.42 0.52\nline 1 1 1\nlight 1 0.94 0.84\n",
           "themes.txt");
    return t;
  }();
  static const cw::levels::TrackBuilder::Json base = {{"name", "Level1"}, {"objects", cw::levels::TrackBuilder::Json::array()}};
  const std::string_view text = cw::fuzz::Text(data, size);
  cw::levels::TrackReader reader;
  const bool ok = reader.Read(text, "fuzz/Level9.track", &themes);
  if (ok != reader.Errors().empty()) std::abort();
  // The themes file's reader takes the same kind of text.
  cw::levels::Themes other;
  other.Read(text, "fuzz/themes.txt");
  if (!ok) return 0;
  const auto scene = cw::levels::TrackBuilder::Scene(reader.Result(), *themes.Find(reader.Result().theme), base);
  if (!Finite(scene)) std::abort();
  return 0;
}
