// The real output path through SDL_mixer, on SDL's "dummy" and "disk" drivers so that it runs on
// machines without sound hardware: voices sound and stop, a stale voice cannot stop another
// source's sound, a clip freed while it sounds is cut off safely, samples reach the output, and a
// voice stopped while it sounds fades out instead of clicking.
#include "platform/audio/AudioDevice.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/app/Engine.h"
#include "platform/object/GameObject.h"
#include "support/TestEngine.h"

namespace engine {
namespace {

std::shared_ptr<AudioClip> Tone(float seconds, int rate = 22050) {
  std::vector<std::int16_t> samples(static_cast<size_t>(seconds * rate));
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = (i / 25) % 2 ? 12000 : -12000;
  return AudioClip::FromSamples(std::move(samples), 1, rate);
}

class AudioDeviceTest : public ::testing::Test {
 protected:
  void OpenWith(const char* driver) {
    setenv("SDL_AUDIODRIVER", driver, 1);
    AudioDevice::Open(false);
  }
  cw::test::TestEngine engine{{.packageDir = {}, .useDataDir = false}};
};

TEST_F(AudioDeviceTest, OpensTheMixerAndSoundsAVoiceUntilStopped) {
  OpenWith("dummy");
  ASSERT_FALSE(AudioDevice::isSilent()) << "SDL's dummy audio driver did not open";
  EXPECT_EQ(AudioDevice::description().rfind("dummy ", 0), 0u);
  auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
  source->set_clip(Tone(5.0f));
  source->set_pitch(1.5f);  // a resampled copy
  source->Play();
  EXPECT_TRUE(AudioDevice::IsSounding(source->voice()));
  source->Pause();
  source->UnPause();
  EXPECT_TRUE(AudioDevice::IsSounding(source->voice()));
  source->Stop();
  EXPECT_FALSE(AudioDevice::IsSounding(source->voice()));
}

TEST_F(AudioDeviceTest, AStaleVoiceCannotStopTheSoundOnItsReusedChannel) {
  OpenWith("dummy");
  ASSERT_FALSE(AudioDevice::isSilent());
  auto clip = Tone(5.0f);
  AudioDevice::Voice first = AudioDevice::Play(*clip, 1.0f, false, 1.0f);
  AudioDevice::Stop(first);
  // Its channel is free again once its fade-out is over.
  std::this_thread::sleep_for(std::chrono::milliseconds(80));
  AudioDevice::Voice second = AudioDevice::Play(*clip, 1.0f, false, 1.0f);
  ASSERT_EQ(second.channel, first.channel);  // the mixer hands out the lowest free channel
  AudioDevice::Stop(first);
  AudioDevice::SetVolume(first, 0.0f);
  EXPECT_TRUE(AudioDevice::IsSounding(second));
  EXPECT_FALSE(AudioDevice::IsSounding(first));
}

TEST_F(AudioDeviceTest, ABurstBeyondTheChannelsGetsMoreChannels) {
  OpenWith("dummy");
  ASSERT_FALSE(AudioDevice::isSilent());
  auto clip = Tone(5.0f);
  std::vector<AudioDevice::Voice> voices;
  for (int i = 0; i < 40; ++i) voices.push_back(AudioDevice::Play(*clip, 1.0f, false, 0.5f));
  for (const auto& v : voices) EXPECT_TRUE(AudioDevice::IsSounding(v));
}

TEST_F(AudioDeviceTest, AClipFreedWhileItSoundsIsCutOff) {
  OpenWith("dummy");
  ASSERT_FALSE(AudioDevice::isSilent());
  auto clip = Tone(5.0f);
  AudioDevice::Voice v = AudioDevice::Play(*clip, 1.0f, true, 1.0f);
  ASSERT_TRUE(AudioDevice::IsSounding(v));
  clip.reset();
  EXPECT_FALSE(AudioDevice::IsSounding(v));
  std::this_thread::sleep_for(std::chrono::milliseconds(60));  // the mixer runs on with nothing freed under it
}

TEST_F(AudioDeviceTest, ThePlayedSamplesReachTheOutputAtTheClipsSpeed) {
  cw::test::TempDir dir;
  const std::string file = (dir / "out.raw").string();
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "1", 1);  // the driver writes faster than real time
  OpenWith("disk");
  ASSERT_FALSE(AudioDevice::isSilent()) << "SDL's disk audio driver did not open";
  const std::string d = AudioDevice::description();  // "disk 44100 Hz"
  const int rate = std::stoi(d.substr(d.find(' ') + 1));
  auto clip = Tone(0.2f);  // 22050 Hz mono: resampled to the output's rate and two channels
  // Each sound is mixed to its end, then some silence after it, however busy the machine is.
  const auto playToTheEnd = [&](float pitch) {
    const AudioDevice::Voice v = AudioDevice::Play(*clip, pitch, false, 1.0f);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (AudioDevice::IsSounding(v) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(AudioDevice::IsSounding(v));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
  };
  playToTheEnd(1.0f);
  playToTheEnd(2.0f);  // twice the speed: half as long
  AudioDevice::Close();

  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Frames (both channels) where the tone is loud, then the two stretches they form.
  std::vector<long> loud;
  for (size_t i = 0; i + 3 < bytes.size(); i += 4) {
    const int s = static_cast<std::int16_t>((static_cast<unsigned char>(bytes[i + 1]) << 8) | static_cast<unsigned char>(bytes[i]));
    if (s > 6000 || s < -6000) loud.push_back(static_cast<long>(i / 4));
  }
  ASSERT_FALSE(loud.empty());
  size_t split = 0;
  for (size_t i = 1; i < loud.size(); ++i)
    if (loud[i] - loud[i - 1] > rate / 20) split = i;
  ASSERT_GT(split, 0u) << "expected two separate sounds";
  const double first = static_cast<double>(loud[split - 1] - loud[0] + 1) / rate;
  const double second = static_cast<double>(loud.back() - loud[split] + 1) / rate;
  EXPECT_NEAR(first, 0.2, 0.005);
  EXPECT_NEAR(second, 0.1, 0.005);
}

TEST_F(AudioDeviceTest, AVoiceStoppedWhileItSoundsFadesOutAndANewOneStartsAtOnce) {
  cw::test::TempDir dir;
  const std::string file = (dir / "out.raw").string();
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "1", 1);
  OpenWith("disk");
  ASSERT_FALSE(AudioDevice::isSilent());
  auto clip = Tone(5.0f);
  AudioDevice::Voice first = AudioDevice::Play(*clip, 1.0f, false, 1.0f);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  AudioDevice::Stop(first);
  EXPECT_FALSE(AudioDevice::IsSounding(first));
  // A replay while the old voice fades takes another channel.
  AudioDevice::Voice again = AudioDevice::Play(*clip, 1.0f, false, 1.0f);
  EXPECT_NE(again.channel, first.channel);
  EXPECT_TRUE(AudioDevice::IsSounding(again));
  AudioDevice::Stop(again);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  AudioDevice::Close();

  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<int> left;
  for (size_t i = 0; i + 3 < bytes.size(); i += 4)
    left.push_back(static_cast<std::int16_t>((static_cast<unsigned char>(bytes[i + 1]) << 8) | static_cast<unsigned char>(bytes[i])));
  size_t last = left.size();
  while (last > 0 && std::abs(left[last - 1]) < 100) --last;
  ASSERT_GT(last, 1000u) << "the tone never reached the output";
  // The tone's last few milliseconds fall away: the final one is far quieter than the one before
  // the fade began (a stop dead would leave the square wave at full height to its last sample).
  auto peak = [&](size_t from, size_t to) {
    int p = 0;
    for (size_t i = from; i < to; ++i) p = std::max(p, std::abs(left[i]));
    return p;
  };
  const size_t ms = 44;  // output frames in a millisecond at 44100 Hz
  EXPECT_GT(peak(last - 12 * ms, last - 8 * ms), 10000);
  EXPECT_LT(peak(last - ms, last), 4000);
}

TEST_F(AudioDeviceTest, NoOutputMeansTheSilentDevice) {
  OpenWith("no-such-driver");
  EXPECT_TRUE(AudioDevice::isOpen());
  EXPECT_TRUE(AudioDevice::isSilent());
  EXPECT_EQ(AudioDevice::description(), "silent");
  EXPECT_TRUE(engine.log().HasFragment(LogLevel::Info, "the game is silent"));
  auto clip = Tone(0.5f);
  AudioDevice::Voice v = AudioDevice::Play(*clip, 1.0f, false, 1.0f);
  EXPECT_FALSE(AudioDevice::IsSounding(v));
}

// The engine opens the output for a windowed run, and the silent device headless or muted.
TEST(EngineAudioTest, HeadlessAndMutedRunsAreSilentAndAWindowedOneHasTheOutput) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  struct Case {
    bool headless, mute, silent;
  };
  for (const Case& c : {Case{true, false, true}, Case{false, true, true}, Case{false, false, false}}) {
    SCOPED_TRACE(testing::Message() << "headless " << c.headless << ", mute " << c.mute);
    {
      EngineDesc desc;
      desc.headless = c.headless;
      desc.mute = c.mute;
      Engine engine(desc);
      EXPECT_TRUE(AudioDevice::isOpen());
      EXPECT_EQ(AudioDevice::isSilent(), c.silent);
    }
    EXPECT_FALSE(AudioDevice::isOpen());
  }
}

}  // namespace
}  // namespace engine
