// Sources on the silent device: playing state and time follow the real clock, looping, pitch,
// pause, and what disabling, deactivating and a new clip do.
#include "platform/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/WavBytes.h"
#include "platform/object/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/serialize/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "support/TestEngine.h"

namespace engine {
namespace {

// One second of a quiet square wave at 8 kHz.
std::shared_ptr<AudioClip> OneSecondClip() {
  std::vector<std::int16_t> samples(8000);
  // The sign flips every 20 samples, so one full wave is 40 samples: 200 Hz at this rate.
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = (i / 20) % 2 ? 3000 : -3000;
  return AudioClip::FromSamples(std::move(samples), 1, 8000);
}

// Gives each test an engine, a one-second clip and a source that already holds it. The members are
// initialized in declaration order before the constructor body runs, so the engine exists by the
// time the game object is created.
class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest() {
    source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    source->set_clip(clip);
  }
  // Frames of 0.1 s: the simulated real clock advances by exactly that.
  void Run(double seconds) {
    // Adding 0.5 rounds to the nearest frame count, so a product that lands just under a whole
    // number loses no frame. Run(0.5) gives 5 frames.
    for (int i = 0; i < static_cast<int>(seconds * 10 + 0.5); ++i) engine.engine().Frame(0.1f);
  }

  // Must stay the first member: the others are built after it and destroyed before it.
  cw::test::TestEngine engine{{.packageDir = {}, .useDataDir = false}};
  std::shared_ptr<AudioClip> clip = OneSecondClip();
  // A plain pointer to the component that AddComponent returned; the fixture never deletes it.
  AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, TheSilentDeviceKeepsTimeLikeARealOutput) {
  EXPECT_TRUE(AudioDevice::isOpen());
  EXPECT_TRUE(AudioDevice::isSilent());
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  Run(0.5);
  EXPECT_NEAR(source->time(), 0.5f, 1e-4);
  EXPECT_TRUE(source->isPlaying());
  // 1.1 s in total, past the end of the one-second clip, so the source stops by itself.
  Run(0.6);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_FALSE(AudioDevice::IsSounding(source->voice()));
}

TEST_F(AudioSourceTest, GameTimeScaleDoesNotSlowASound) {
  // With game time frozen, only the real clock can bring the sound to its end.
  Time::set_timeScale(0.0f);
  source->Play();
  Run(1.2);
  EXPECT_FALSE(source->isPlaying());
  // The scale is static state, so it is put back to normal at the end.
  Time::set_timeScale(1.0f);
}

TEST_F(AudioSourceTest, ALoopNeverEndsAndItsTimeWraps) {
  source->set_loop(true);
  source->Play();
  // 2.3 s through a one-second loop is two whole passes and 0.3 s of the third.
  Run(2.3);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.3f, 1e-3);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  // Stop rewinds, unlike Pause, which keeps the position.
  EXPECT_EQ(source->time(), 0.0f);
}

TEST_F(AudioSourceTest, PitchChangesTheSpeedAndPauseHoldsTheTime) {
  source->set_pitch(2.0f);
  source->Play();
  Run(0.2);
  // time() is the position in the clip, not the time elapsed: 0.2 s at double speed is 0.4 s of
  // clip.
  EXPECT_NEAR(source->time(), 0.4f, 1e-3);
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  // Longer than what is left of the clip, so a pause that let the clock run on would end the
  // sound.
  Run(3.0);
  EXPECT_NEAR(source->time(), 0.4f, 1e-3);
  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
  Run(0.2);
  EXPECT_NEAR(source->time(), 0.8f, 1e-3);
  // Another 0.4 s of clip on top of 0.8 s passes the one-second end.
  Run(0.2);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, DeactivatingOrDisablingStopsItAndAnInactiveSourceWillNotPlay) {
  source->Play();
  source->gameObject().SetActive(false);
  EXPECT_FALSE(source->isPlaying());
  // Play on an inactive object starts nothing and logs a warning that names the object.
  source->Play();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(engine.log().HasFragment(LogLevel::Warning, "cannot play a disabled audio source on \"Speaker\""));
  source->gameObject().SetActive(true);
  EXPECT_FALSE(source->isPlaying());  // no play on activation unless asked for
  source->Play();
  source->set_enabled(false);
  EXPECT_FALSE(source->isPlaying());
  source->set_enabled(true);
  source->set_playOnAwake(true);
  // Turning the source off and on again makes a fresh enable; with playOnAwake set, that enable
  // starts the sound without a call to Play.
  source->set_enabled(false);
  source->set_enabled(true);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, ANewClipStopsTheOldOneAndNoClipPlaysNothing) {
  source->Play();
  // A different clip object with equal content: replacing the clip stops playback, and the new one
  // does not start by itself.
  source->set_clip(OneSecondClip());
  EXPECT_FALSE(source->isPlaying());
  source->set_clip(nullptr);
  source->Play();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.0f);
}

TEST_F(AudioSourceTest, VolumeAndPitchStayInRange) {
  source->set_volume(3.0f);
  EXPECT_EQ(source->volume(), 1.0f);
  source->set_volume(-1.0f);
  EXPECT_EQ(source->volume(), 0.0f);
  // NaN is unequal to every number, itself included, so this equality holds only if the NaN was
  // not stored.
  source->set_volume(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(source->volume(), 0.0f);
  source->set_pitch(0.0f);
  // A pitch of zero would never advance the clip, so a positive value is kept instead.
  EXPECT_GT(source->pitch(), 0.0f);
  // Infinity is not cut to some upper limit but gives the normal speed of 1.
  source->set_pitch(std::numeric_limits<float>::infinity());
  EXPECT_EQ(source->pitch(), 1.0f);
}

TEST_F(AudioSourceTest, SceneFilesCanAddItByNameWithItsFields) {
  const ComponentType* type = ComponentRegistry::Find("AudioSource");
  ASSERT_NE(type, nullptr);
  std::vector<std::string> names;
  for (const auto& f : type->fields.fields()) names.push_back(f.name);
  // Comparing whole vectors checks the order of the fields as well as their names.
  EXPECT_EQ(names, (std::vector<std::string>{"clip", "volume", "pitch", "loop", "mute", "playOnAwake"}));
}

TEST(AudioSourceSceneTest, ASceneSourceLoadsItsClipAndPlaysOnAwake) {
  cw::test::TestPackage package;
  // 4000 samples at 8000 Hz make the 0.5 s checked below.
  std::vector<std::int16_t> samples(4000, 1000);
  std::string wav;
  auto bytes = test::WavBytes(1, 8000, 16, test::Pcm16(samples));
  // Copied by iterators because WAV data contains zero bytes, at which a C string would end.
  wav.assign(bytes.begin(), bytes.end());
  package.AddFile("Resources/Sounds/hum.wav", wav);
  package.AddScene("Start", R"({"name": "Start", "objects": [{"name": "Hum", "components": [{"type": "AudioSource",
      "fields": {"clip": {"asset": "Sounds/hum"}, "volume": 0.4, "loop": true, "playOnAwake": true}},
      {"type": "AudioListener"}]}]})");
  package.WriteBuildList();
  cw::test::TestEngine engine({.packageDir = package.path()});
  // Index 0 is the scene "Start", the only one added to the package.
  ASSERT_NE(engine.engine().sceneManager().LoadSceneNow(0), nullptr);
  GameObject* hum = GameObject::Find("Hum");
  ASSERT_NE(hum, nullptr);
  auto* source = hum->GetComponent<AudioSource>();
  ASSERT_NE(source, nullptr);
  ASSERT_NE(source->clip(), nullptr);
  EXPECT_FLOAT_EQ(source->clip()->length(), 0.5f);
  EXPECT_FLOAT_EQ(source->volume(), 0.4f);
  // No frame has been stepped yet: loading the scene is enough to start the sound.
  EXPECT_TRUE(source->isPlaying());
  // The loop field from the scene file must keep the half-second clip going through these frames.
  engine.Step(120);
  EXPECT_TRUE(source->isPlaying());
}

}  // namespace
}  // namespace engine
