// charmwalk-levels' work for one level: a track read (every rule checked) and laid out as its
// scene, and the scene written as the file the build copies into the package.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "Themes.h"
#include "TrackBuilder.h"
#include "TrackReader.h"

namespace {

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Inputs {
  std::string track = ReadText(CHARMWALK_SOURCE_DIR "/tests/fixtures/tracks/AllPieces.track");
  cw::levels::Themes themes;
  cw::levels::TrackBuilder::Json base = cw::levels::TrackBuilder::Json::parse(ReadText(CHARMWALK_SOURCE_DIR "/assets/templates/Track/Base.json"));
  Inputs() { themes.Read(ReadText(CHARMWALK_SOURCE_DIR "/tests/fixtures/tracks/themes.txt"), "themes.txt"); }
};

const Inputs& TheInputs() {
  static const Inputs inputs;
  return inputs;
}

void BM_TrackRead(benchmark::State& state) {
  const Inputs& in = TheInputs();
  for (auto _ : state) {
    cw::levels::TrackReader reader;
    benchmark::DoNotOptimize(reader.Read(in.track, "AllPieces.track", &in.themes));
  }
}
BENCHMARK(BM_TrackRead);

void BM_TrackBuild(benchmark::State& state) {
  const Inputs& in = TheInputs();
  for (auto _ : state) {
    cw::levels::TrackReader reader;
    reader.Read(in.track, "AllPieces.track", &in.themes);
    const auto scene = cw::levels::TrackBuilder::Scene(reader.Result(), *in.themes.Find(reader.Result().theme), in.base);
    std::string text = scene.dump(1);
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(BM_TrackBuild)->Unit(benchmark::kMillisecond);

// The reader's worst case a file can ask for: 2000 entries, every one against the others.
void BM_TrackReadFullFile(benchmark::State& state) {
  const Inputs& in = TheInputs();
  std::string text = "theme meadow\nfinish 5000\nrow 1\n";
  for (int i = 0; i < 1997; ++i) text += "man " + std::to_string(20 + (i % 400) * 12) + (i % 2 ? " left\n" : " right\n");
  for (auto _ : state) {
    cw::levels::TrackReader reader;
    benchmark::DoNotOptimize(reader.Read(text, "Full.track", &in.themes));
  }
}
BENCHMARK(BM_TrackReadFullFile)->Unit(benchmark::kMillisecond);

}  // namespace
