// The game is heard: a round's every moment plays its sound (the headless sound log of the bot
// and of scripted losses), the log repeats exactly, and the sound switch silences the game at
// once and for the next start.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/PlayRunFixture.h"
#include "core/audio/AudioManager.h"
#include "core/config/MusicDataItem.h"
#include "core/data/GameData.h"
#include "platform/audio/AudioSource.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "support/TestEngine.h"
#include "ui/EventTriggerListener.h"

namespace {

namespace fs = std::filesystem;

// The `sound {...}` lines of a run, as printed.
std::vector<std::string> SoundLines(const std::string& output) {
  std::vector<std::string> out;
  const std::string text = "\n" + output;
  size_t at = 0;
  while ((at = text.find("\nsound {", at)) != std::string::npos) {
    const size_t end = text.find('\n', at + 1);
    out.push_back(text.substr(at + 1, end - at - 1));
    at = end;
  }
  return out;
}

std::set<std::string> Clips(const std::vector<std::string>& lines) {
  std::set<std::string> clips;
  for (const std::string& line : lines) clips.insert(nlohmann::json::parse(line.substr(6))["clip"].get<std::string>());
  return clips;
}

std::string Script(const char* name) { return (fs::path(CHARMWALK_SOURCE_DIR) / "tests/scripts" / name).string(); }

TEST(SoundRun, EveryMomentOfARoundIsHeard) {
  // The bot on three packaged levels with men, couples, queens, gaps and steps (the coins of
  // each win land while the next begins); then two scripted losses: a gate that empties her
  // hearts and a queen too strong for her.
  cw::test::TempDir data;
  const cw::test::ProgramOutput bot =
      cw::test::Charmwalk("--headless --autoplay --levels 3 --level 8 --sound-log --seed 3 --data-dir " + (data / "a").string());
  ASSERT_EQ(bot.code, 0) << bot.text;
  const std::vector<std::string> botLines = SoundLines(bot.text);
  ASSERT_FALSE(botLines.empty()) << bot.text;

  cw::test::FixturePackage package;
  auto lossRun = [&](int level, const std::string& dataDir) {
    return cw::test::Charmwalk("--headless --package " + package.path() + " --level " + std::to_string(level) +
                               " --frames 6000 --script " + Script("tap.txt") + " --sound-log --data-dir " + dataDir);
  };
  std::vector<std::string> lines = botLines;
  std::vector<std::string> duelLines;
  for (int level : {1, 3}) {  // SubtractToZero, StrongerRival
    const cw::test::ProgramOutput lost = lossRun(level, (data / std::to_string(level)).string());
    ASSERT_EQ(lost.code, 0) << lost.text;
    const auto more = SoundLines(lost.text);
    if (level == 3) duelLines = more;
    lines.insert(lines.end(), more.begin(), more.end());
  }
  const std::set<std::string> expected = {"bgm",  "gate",     "gate_loss", "kiss",      "heart_throw",
                                          "heart_land", "duel_win", "duel_lose", "plank", "step",
                                          "follow", "coin",   "button",    "win",       "lose"};
  const std::set<std::string> heard = Clips(lines);
  for (const std::string& clip : expected) EXPECT_TRUE(heard.count(clip)) << clip << " was never heard";

  // The first sound is the music, as the start panel opens.
  EXPECT_NE(botLines.front().find("\"clip\":\"bgm\""), std::string::npos) << botLines.front();
  // The same run, the same sounds at the same frames: the duel's hearts, its end, the loss.
  ASSERT_GT(duelLines.size(), 5u);
  EXPECT_EQ(SoundLines(lossRun(3, (data / "again").string()).text), duelLines);
}

TEST(SoundRun, SoundOffIsSilentAtOnceAndAfterARestart) {
  cw::test::TempDir temp;
  std::vector<std::string> heard;
  auto start = [&](int frames) {
    cw::AppDesc desc;
    desc.packageDir = CHARMWALK_PACKAGE_DIR;
    desc.dataDir = temp.path() / "data";
    desc.systemLanguage = "English";
    auto app = std::make_unique<cw::App>(desc);
    EXPECT_TRUE(app->started());
    cw::AudioManager::OnHeard = [&](const cw::MusicDataItem& row) { heard.push_back(row.Name); };
    EXPECT_EQ(app->RunHeadless(frames), 0);
    return app;
  };
  auto music = []() -> engine::AudioSource* {
    cw::AudioManager* audio = cw::AudioManager::Instance;
    if (!audio) return nullptr;
    auto it = audio->allSources.find("1");
    return it == audio->allSources.end() ? nullptr : it->second.Get();
  };
  // The switch a player taps: "Sound" in the start panel's settings.
  auto tapSound = []() {
    engine::GameObject* root = engine::GameObject::Find("UIRoot");
    ASSERT_NE(root, nullptr);
    engine::Transform* sound = root->transform().Find("UILayer2/UIStartPanel/Sets/Child/Sound");
    ASSERT_NE(sound, nullptr);
    cw::EventTriggerListener* listener = cw::EventTriggerListener::Get(&sound->gameObject());
    ASSERT_TRUE(listener && listener->onClick);
    listener->onClick(&sound->gameObject());
  };

  {
    auto app = start(150);  // the start panel is up and its tune playing
    ASSERT_NE(music(), nullptr);
    EXPECT_TRUE(music()->isPlaying());
    EXPECT_EQ(heard, std::vector<std::string>{"bgm"});
    heard.clear();
    tapSound();  // its click is heard, the switch being on when pressed; then all stops
    EXPECT_FALSE(cw::GameData::IsSound());
    EXPECT_FALSE(music()->isPlaying());  // at once
    EXPECT_EQ(heard, std::vector<std::string>{"button"});
    heard.clear();
    cw::AudioManager::Play("2");
    EXPECT_TRUE(heard.empty()) << heard.front();
    app->RunHeadless(50);
    EXPECT_FALSE(music()->isPlaying());
    cw::AudioManager::OnHeard = nullptr;
  }
  {
    auto app = start(150);  // started again: the tune is there but not heard
    ASSERT_NE(music(), nullptr);
    EXPECT_FALSE(music()->isPlaying());
    cw::AudioManager::Play("6");
    EXPECT_TRUE(heard.empty()) << heard.front();
    tapSound();  // on again: the tune plays from its start
    EXPECT_TRUE(music()->isPlaying());
    EXPECT_EQ(heard, std::vector<std::string>{"bgm"});
    cw::AudioManager::OnHeard = nullptr;
  }
}

}  // namespace
