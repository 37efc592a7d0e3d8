// The audio manager as far as it goes: its idle sound objects, the ids it refuses, the pause
// events and the idle clean-up.
#include "core/audio/AudioManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/config/MusicDataMgr.h"
#include "core/data/GameData.h"
#include "core/events/EventManager.h"
#include "core/events/Events.h"
#include "core/events/GameEvent.h"
#include "platform/object/GameObject.h"
#include "support/TestEngine.h"

namespace cw {
namespace {

using engine::GameObject;
using engine::LogLevel;

std::vector<std::uint8_t> PackagedMusicTable() {
  std::ifstream in(std::filesystem::path(CHARMWALK_PACKAGE_DIR) / "StreamingAssets/Config/MusicData.bytes", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class AudioManagerTest : public ::testing::Test {
 protected:
  AudioManagerTest() {
    GameData::ResetForTests();
    MusicDataMgr::InitData(PackagedMusicTable());
    audio = GameObject::Create("AudioManager")->AddComponent<AudioManager>();
  }
  ~AudioManagerTest() override {
    engine.reset();
    MusicDataMgr::Reset();
    GameData::ResetForTests();
  }

  std::unique_ptr<test::TestEngine> engine = std::make_unique<test::TestEngine>();
  AudioManager* audio = nullptr;
};

TEST_F(AudioManagerTest, CreationMakesFiveIdleSoundObjectsAndHooksTheSoundSetting) {
  EXPECT_EQ(AudioManager::Instance, audio);
  ASSERT_EQ(audio->UnUseGos.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    GameObject* go = audio->UnUseGos[i].Get();
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->name(), std::to_string(i));
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(go->transform().parent(), &audio->transform());
  }
  EXPECT_TRUE(audio->UseGos.empty());
  EXPECT_TRUE(static_cast<bool>(GameData::UpdateSound));
}

TEST_F(AudioManagerTest, EmptyAndZeroIdsAreIgnoredAndUnknownIdsLogged) {
  audio->PlayAudio("0");
  audio->PlayAudio("");
  audio->StopAudio("0", false);
  audio->StopAudio("", true);
  EXPECT_TRUE(engine->log().Lines().empty());
  audio->PlayAudio("99");
  EXPECT_TRUE(engine->log().Has(LogLevel::Error, "MusicDataItem is null, audioId = 99"));
}

TEST_F(AudioManagerTest, AdsAndGamePauseSilenceItUntilTheyEnd) {
  for (const char* evt : {Events::Event_AdsShow_Result, Events::Event_Game_Pause}) {
    SCOPED_TRACE(evt);
    EXPECT_TRUE(EventManager::TriggerEvent(GameEvent(evt, true)));
    EXPECT_FALSE(audio->canPlay);
    EXPECT_TRUE(EventManager::TriggerEvent(GameEvent(evt, false)));
    EXPECT_TRUE(audio->canPlay);
  }
  EXPECT_THROW(EventManager::TriggerEvent(GameEvent(Events::Event_Game_Pause, 1)), std::bad_any_cast);
  EXPECT_TRUE(audio->canPlay);
}

TEST_F(AudioManagerTest, IdleCleanUpCutsTheIdleObjectsBackToFiveEvery600Seconds) {
  std::vector<engine::ObjectRef<GameObject>> extra;
  for (int i = 0; i < 3; ++i) {
    GameObject* go = GameObject::Create("AudioOnce_" + std::to_string(i + 2), &audio->transform());
    go->SetActive(false);
    audio->UnUseGos.push_back(go);
    extra.push_back(go);
  }
  const float step = 1.0f / 3.0f;  // the longest frame game time takes
  for (int i = 0; i < 3 * 590; ++i) engine->engine().Frame(step);
  EXPECT_EQ(audio->UnUseGos.size(), 8u);
  for (int i = 0; i < 3 * 15; ++i) engine->engine().Frame(step);
  EXPECT_EQ(audio->UnUseGos.size(), 5u);
  for (const auto& ref : extra) EXPECT_FALSE(ref);
  EXPECT_EQ(audio->UnUseGos[4].Get()->name(), "4");
}

TEST_F(AudioManagerTest, DestroyingItUnhooksTheSoundSettingAndTheEvents) {
  GameObject::Destroy(&audio->gameObject());
  engine->Step();
  EXPECT_EQ(AudioManager::Instance, nullptr);
  EXPECT_FALSE(static_cast<bool>(GameData::UpdateSound));
  GameData::IsSound(false);  // nothing to call any more
  EXPECT_NO_THROW(EventManager::TriggerEvent(GameEvent(Events::Event_Game_Pause, 1)));
}

}  // namespace
}  // namespace cw
