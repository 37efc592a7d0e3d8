// Clips: decoding WAV (any PCM width) into 16-bit samples with the exact length, refusing bytes
// that are no sound, and loading the packaged clips by resource path.
#include "platform/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/WavBytes.h"
#include "platform/resources/Resources.h"
#include "support/TestEngine.h"

namespace engine {
namespace {

using test::Pcm16;
using test::WavBytes;

// Feeds AudioClip from three sides: Decode gets WAV bytes built in memory by WavBytes and Pcm16,
// FromSamples gets raw sample buffers, and Resources::Load finds clip files by path through a
// running engine. A refusal is a null clip; Decode also explains it in its error string, while a
// damaged packaged file is reported in the engine's log. Only the tests that load by path create a
// TestEngine, and they do so before the first load.
TEST(AudioClipTest, Decodes16BitWavWithItsExactLength) {
  // Interleaved stereo: 22050 values make 11025 frames, which at 22050 Hz last 0.5 s. samples()
  // counts frames, not single values.
  std::vector<std::int16_t> samples(2 * 11025);
  // Even indices rise up to 22048, which still fits 16 bits, and odd ones hold -1000, so swapped
  // channels or shifted data would show in the full comparison.
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(i % 2 ? -1000 : static_cast<int>(i));
  std::string error;
  auto clip = AudioClip::Decode(WavBytes(2, 22050, 16, Pcm16(samples)), error);
  ASSERT_NE(clip, nullptr) << error;
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->frequency(), 22050);
  EXPECT_EQ(clip->samples(), 11025);
  EXPECT_FLOAT_EQ(clip->length(), 0.5f);
  EXPECT_EQ(clip->data(), samples);
}

TEST(AudioClipTest, Converts8BitWavTo16Bit) {
  // Unsigned 8-bit: 128 is silence, 255 near full scale, 0 full negative.
  std::string error;
  auto clip = AudioClip::Decode(WavBytes(1, 8000, 8, {128, 255, 0, 128}), error);
  ASSERT_NE(clip, nullptr) << error;
  ASSERT_EQ(clip->samples(), 4);
  EXPECT_EQ(clip->data()[0], 0);
  // The bounds leave room for the exact scaling: (255 - 128) * 256 = 32512 would pass, and so
  // would 32767.
  EXPECT_GT(clip->data()[1], 32000);
  EXPECT_LT(clip->data()[2], -32000);
  EXPECT_FLOAT_EQ(clip->length(), 4.0f / 8000.0f);
}

TEST(AudioClipTest, RefusesBytesThatAreNoSound) {
  // A valid file to cut from; its first 20 bytes end just after the size field of the fmt chunk,
  // before any format data.
  std::vector<std::uint8_t> wav = WavBytes(1, 22050, 16, Pcm16({1, 2, 3, 4}));
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  const std::vector<Case> cases = {
      {"empty", {}},
      {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
      {"header cut short", std::vector<std::uint8_t>(wav.begin(), wav.begin() + 20)},
      {"no samples", WavBytes(1, 22050, 16, {})},
      {"ogg magic, no stream", {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_EQ(AudioClip::Decode(c.bytes, error), nullptr);
    // A refusal must come with a reason; the string is new for each case, so an old message cannot
    // satisfy this.
    EXPECT_FALSE(error.empty());
  }
}

TEST(AudioClipTest, FromSamplesRefusesRaggedOrEmptyBuffers) {
  EXPECT_EQ(AudioClip::FromSamples({}, 1, 22050), nullptr);
  // Three values cannot be split into whole stereo frames.
  EXPECT_EQ(AudioClip::FromSamples({1, 2, 3}, 2, 22050), nullptr);
  EXPECT_EQ(AudioClip::FromSamples({1, 2}, 1, 0), nullptr);
  EXPECT_NE(AudioClip::FromSamples({1, 2}, 2, 22050), nullptr);
}

TEST(AudioClipTest, LoadsThePackagedClipsByResourcePath) {
  cw::test::TestEngine engine;
  auto bgm = Resources::Load<AudioClip>("Sounds/bgm");
  ASSERT_NE(bgm, nullptr);
  EXPECT_EQ(bgm->name(), "bgm");
  EXPECT_EQ(bgm->resourcePath(), "Sounds/bgm");
  EXPECT_GT(bgm->length(), 8.0f);
  // bgm still holds the clip here, so the second load must hand back the same object.
  EXPECT_EQ(Resources::Load<AudioClip>("Sounds/bgm"), bgm);  // one object while alive
  EXPECT_EQ(Resources::Load<AudioClip>("Sounds/none"), nullptr);
}

TEST(AudioClipTest, ADamagedClipFileIsLoggedAndGivesNothing) {
  cw::test::TestPackage package;
  package.AddFile("Resources/Sounds/broken.wav", "RIFF....WAVEjunk");
  package.WriteBuildList();
  // Declared after the package, so the engine is destroyed first and the package outlives it.
  cw::test::TestEngine engine({.packageDir = package.path()});
  EXPECT_EQ(Resources::Load<AudioClip>("Sounds/broken"), nullptr);
  EXPECT_TRUE(engine.log().HasFragment(LogLevel::Error, "broken.wav: not a readable WAV file"));
}

}  // namespace
}  // namespace engine
