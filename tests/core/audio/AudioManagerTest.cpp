// The audio manager: its idle sound objects, music and one-shots by sound id, releases after a
// clip length, the sound setting, the pause and volume events and the idle clean-up. It runs on
// the silent device, where sources keep time as on a real output.
#include "core/audio/AudioManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/config/MusicDataMgr.h"
#include "core/scheduling/TimeManager.h"
#include "core/startup/IEnumeratorTool.h"
#include "core/data/GameData.h"
#include "core/events/EventManager.h"
#include "core/events/Events.h"
#include "core/events/GameEvent.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/time/Time.h"
#include "platform/resources/Resources.h"
#include "support/TestEngine.h"

namespace cw {
namespace {

using engine::GameObject;
using engine::LogLevel;

// Checks the audio manager against the shipped music table, read here as raw bytes, and against
// real clip lengths. A fixture builds a fresh engine, a routine runner, a scheduler whose task
// loop runs on that runner, and then the manager. The tests play and stop sounds by id, run frames
// until a release or clean-up is due, and then inspect the manager's idle list, in-use list and
// map of sources. Settings, events and the manager's instance are static state, so they are reset
// around each test.
std::vector<std::uint8_t> PackagedMusicTable() {
  // Binary mode keeps the table's bytes unchanged. A file that cannot be opened gives an empty
  // vector here rather than an error.
  std::ifstream in(std::filesystem::path(CHARMWALK_PACKAGE_DIR) / "StreamingAssets/Config/MusicData.bytes", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class AudioManagerTest : public ::testing::Test {
 protected:
  // The engine member is built before this body runs, so objects can be created here. The
  // scheduler's loop has to be running, or the timed releases and the idle clean-up that the tests
  // wait for would not happen.
  AudioManagerTest() {
    GameData::Reset();
    MusicDataMgr::InitData(PackagedMusicTable());
    IEnumeratorTool::Reset();
    GameObject::Create("GameMain")->AddComponent<IEnumeratorTool>();
    scheduler = std::make_unique<TimeManager>();
    IEnumeratorTool::StartCoroutine(scheduler->ProcessTasks());
    audio = GameObject::Create("AudioManager")->AddComponent<AudioManager>();
  }
  // The runner holds the scheduler's loop, and no frame runs between the two resets, so the loop
  // is not resumed after the scheduler has gone. The static state is cleared last, once the
  // manager has been destroyed with the engine.
  ~AudioManagerTest() override {
    scheduler.reset();
    engine.reset();
    IEnumeratorTool::Reset();
    GameData::Reset();
  }

  // Runs frames until at least that much real time has passed.
  void Wait(double seconds) {
    // Stops after the first frame at or past the deadline, so it can overshoot by part of a frame
    // but never falls short. Tests that expect something still to be pending must leave room for
    // that.
    const double until = engine::Time::realtimeSinceStartup() + seconds;
    while (engine::Time::realtimeSinceStartup() < until) engine->Step();
  }
  engine::AudioSource* SourceOf(const std::string& id) {
    // Uses find because operator[] would add an entry for an unknown id, and the later count and
    // empty checks would then see it.
    auto it = audio->allSources.find(id);
    return it == audio->allSources.end() ? nullptr : it->second.Get();
  }
  std::vector<std::string> IdleNames() {
    std::vector<std::string> names;
    // The order is kept, because tests check which end objects are taken from and returned to. A
    // dead reference shows up as a name instead of being dereferenced.
    for (const auto& ref : audio->UnUseGos) names.push_back(ref ? ref.Get()->name() : "<gone>");
    return names;
  }
  // The source volume the packaged table gives a sound.
  float VolumeOf(const std::string& id) {
    const MusicDataItem* row = MusicDataMgr::GetDataItemById(id);
    // Size is a percentage, so 50 gives 0.5. A missing row gives -1, which makes the volume
    // comparison fail instead of matching a silent source.
    return row ? static_cast<float>(row->Size) / 100.0f : -1.0f;
  }
  float ClipLength(const std::string& name) {
    // A clip that does not load gives -1, so a wait based on it ends early and the checks after it
    // fail.
    auto clip = engine::Resources::Load<engine::AudioClip>("Sounds/" + name);
    return clip ? clip->length() : -1.0f;
  }

  std::unique_ptr<test::TestEngine> engine = std::make_unique<test::TestEngine>();
  std::unique_ptr<TimeManager> scheduler;
  AudioManager* audio = nullptr;
};

TEST_F(AudioManagerTest, CreationMakesFiveIdleSoundObjectsAndHooksTheSoundSetting) {
  EXPECT_EQ(AudioManager::Instance, audio);
  // No frame has run yet, so the idle objects must exist as soon as the component has been added.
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
  // Checked before id 99 is played, because that call does write to the log.
  EXPECT_TRUE(engine->log().Lines().empty());
  audio->PlayAudio("99");
  EXPECT_TRUE(engine->log().Has(LogLevel::Error, "MusicDataItem is null, audioId = 99"));
}

TEST_F(AudioManagerTest, AdsAndGamePauseSilenceItUntilTheyEnd) {
  for (const char* evt : {Events::Event_AdsShow_Result, Events::Event_Game_Pause}) {
    SCOPED_TRACE(evt);
    // A payload of true starts the silence and false ends it; both events drive the same canPlay
    // flag.
    EXPECT_TRUE(EventManager::TriggerEvent(GameEvent(evt, true)));
    EXPECT_FALSE(audio->canPlay);
    EXPECT_TRUE(EventManager::TriggerEvent(GameEvent(evt, false)));
    EXPECT_TRUE(audio->canPlay);
  }
  // The handler expects a bool, so an int makes the cast throw out of TriggerEvent before canPlay
  // changes.
  EXPECT_THROW(EventManager::TriggerEvent(GameEvent(Events::Event_Game_Pause, 1)), std::bad_any_cast);
  EXPECT_TRUE(audio->canPlay);
}

TEST_F(AudioManagerTest, IdleCleanUpCutsTheIdleObjectsBackToFiveEvery600Seconds) {
  std::vector<engine::ObjectRef<GameObject>> extra;
  for (int i = 0; i < 3; ++i) {
    // Appended behind the five original objects, these extras are the ones the clean-up should
    // drop.
    GameObject* go = GameObject::Create("AudioOnce_" + std::to_string(i + 2), &audio->transform());
    go->SetActive(false);
    audio->UnUseGos.push_back(go);
    extra.push_back(go);
  }
  const float step = 1.0f / 3.0f;  // the longest frame game time takes
  // 1770 frames of a third of a second make 590 seconds, just short of the clean-up. The 45 frames
  // below add 15 more, passing 600 seconds once.
  for (int i = 0; i < 3 * 590; ++i) engine->engine().Frame(step);
  EXPECT_EQ(audio->UnUseGos.size(), 8u);
  for (int i = 0; i < 3 * 15; ++i) engine->engine().Frame(step);
  EXPECT_EQ(audio->UnUseGos.size(), 5u);
  for (const auto& ref : extra) EXPECT_FALSE(ref);
  // The list is cut from its back, so the original object "4" is still fifth.
  EXPECT_EQ(audio->UnUseGos[4].Get()->name(), "4");
}

TEST_F(AudioManagerTest, DestroyingItUnhooksTheSoundSettingAndTheEvents) {
  GameObject::Destroy(&audio->gameObject());
  // The frame carries out the destruction; the checks below need it finished.
  engine->Step();
  EXPECT_EQ(AudioManager::Instance, nullptr);
  EXPECT_FALSE(static_cast<bool>(GameData::UpdateSound));
  GameData::IsSound(false);  // nothing to call any more
  // The int payload would make a handler that is still registered throw, so a quiet call shows
  // that the manager's handler has gone.
  EXPECT_NO_THROW(EventManager::TriggerEvent(GameEvent(Events::Event_Game_Pause, 1)));
}

TEST_F(AudioManagerTest, MusicLoopsOnOneRegisteredSourceAndReplayRestartsIt) {
  audio->PlayAudio("1");
  engine::AudioSource* music = SourceOf("1");
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(music->gameObject().name(), "AudioAlways_1");
  EXPECT_EQ(music->transform().parent(), &audio->transform());
  EXPECT_TRUE(music->gameObject().activeSelf());
  EXPECT_TRUE(music->loop());
  EXPECT_FLOAT_EQ(music->volume(), VolumeOf("1"));  // its Size
  EXPECT_FLOAT_EQ(music->pitch(), 1.0f);
  EXPECT_TRUE(music->isPlaying());
  // Music gets an object of its own instead of borrowing an idle one, so neither list changes.
  EXPECT_TRUE(audio->UseGos.empty());
  EXPECT_EQ(audio->UnUseGos.size(), 5u);

  Wait(ClipLength("bgm") + 1.0);  // past its end: still looping, never released
  EXPECT_TRUE(music->isPlaying());
  // One second past the end, a wrapped source of a longer clip stands near 1.0, so a value above
  // 0.5 shows it kept running after the wrap.
  EXPECT_GT(music->time(), 0.5f);
  audio->PlayAudio("1");
  EXPECT_EQ(SourceOf("1"), music);
  EXPECT_LT(music->time(), 0.01f);
  // Five idle objects and the music object: the replay reused the source instead of making a
  // seventh child.
  EXPECT_EQ(audio->transform().childCount(), 6);
}

TEST_F(AudioManagerTest, OneShotTakesAnIdleObjectAndReturnsItAfterOneClipLength) {
  audio->PlayAudio("5");  // coin
  ASSERT_EQ(audio->UseGos.size(), 1u);
  GameObject* go = audio->UseGos[0].Get();
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->name(), "AudioOnce_5");
  EXPECT_TRUE(go->activeSelf());
  // Object "0" was taken from the front of the idle list and renamed after the sound.
  EXPECT_EQ(IdleNames(), (std::vector<std::string>{"1", "2", "3", "4"}));
  engine::AudioSource* source = SourceOf("5");
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(&source->gameObject(), go);
  EXPECT_FALSE(source->loop());
  EXPECT_FLOAT_EQ(source->volume(), VolumeOf("5"));
  EXPECT_TRUE(source->isPlaying());

  const float length = ClipLength("coin");
  ASSERT_GT(length, 0.0f);
  ASSERT_LT(length, 1.0f);
  Wait(length * 0.5);
  EXPECT_EQ(audio->UseGos.size(), 1u);
  // The two waits together reach at least the clip length plus 0.05 seconds, which leaves room for
  // the frame that does the release.
  Wait(length * 0.5 + 0.05);
  EXPECT_TRUE(audio->UseGos.empty());
  EXPECT_EQ(audio->allSources.count("5"), 0u);
  EXPECT_FALSE(go->activeSelf());
  // Release removes the source component, so the source pointer above must not be used from here
  // on. The object goes to the back of the idle list and keeps its last name.
  EXPECT_EQ(go->GetComponent<engine::AudioSource>(), nullptr);
  EXPECT_EQ(IdleNames(), (std::vector<std::string>{"1", "2", "3", "4", "AudioOnce_5"}));
}

// Music is heard only with both settings on, effects with sound on alone. No frame runs in this
// test, so each switch must act before its setter returns, and no release can interfere.
TEST_F(AudioManagerTest, EffectsFollowTheSoundSettingAndMusicBothSettings) {
  GameData::IsSound(false);
  audio->PlayAudio("6");
  EXPECT_TRUE(audio->UseGos.empty());
  EXPECT_TRUE(audio->allSources.empty());
  GameData::IsSound(true);

  GameData::IsMusic(false);
  audio->PlayAudio("1");
  engine::AudioSource* music = SourceOf("1");
  // Music that is switched off is still registered, which lets a later switch find and start it;
  // an effect played with sound off is dropped entirely.
  ASSERT_NE(music, nullptr);  // made and registered, but not heard
  EXPECT_FALSE(music->gameObject().activeSelf());
  EXPECT_FALSE(music->isPlaying());
  // A change of the sound setting leaves music that is switched off silent.
  GameData::IsSound(true);
  EXPECT_FALSE(music->isPlaying());
  GameData::IsMusic(true);
  EXPECT_TRUE(music->gameObject().activeSelf());
  EXPECT_TRUE(music->isPlaying());
  // Either switch off stops it at once; sound off stops effects too.
  audio->PlayAudio("3");
  engine::AudioSource* kiss = SourceOf("3");
  ASSERT_NE(kiss, nullptr);
  EXPECT_TRUE(kiss->isPlaying());
  GameData::IsMusic(false);
  EXPECT_FALSE(music->isPlaying());
  EXPECT_TRUE(kiss->isPlaying());
  GameData::IsMusic(true);
  EXPECT_TRUE(music->isPlaying());
  GameData::IsSound(false);
  EXPECT_FALSE(music->gameObject().activeSelf());
  EXPECT_FALSE(music->isPlaying());
  EXPECT_FALSE(kiss->isPlaying());
  EXPECT_EQ(SourceOf("1"), music);  // stopping unregisters nothing
  // With sound off the music is not heard when it is played again, as at the next start.
  audio->PlayAudio("1");
  EXPECT_FALSE(music->isPlaying());
  GameData::IsSound(true);
  EXPECT_TRUE(music->isPlaying());
}

TEST_F(AudioManagerTest, OnlyWhatIsHeardIsReported) {
  std::vector<std::string> heard;
  // The hook is static and the lambda holds a reference to a local vector, so it is cleared below
  // before the vector goes out of scope.
  AudioManager::OnHeard = [&](const MusicDataItem& row) { heard.push_back(row.ID + " " + row.Name); };
  AudioManager::Play("1");
  AudioManager::Play("3");
  AudioManager::Play("99");  // logged, not heard
  GameData::IsSound(false);
  AudioManager::Play("1");
  AudioManager::Play("3");
  GameData::IsSound(true);  // the music comes back
  EXPECT_TRUE(EventManager::TriggerEvent(GameEvent(Events::Event_Game_Pause, true)));
  AudioManager::Play("3");
  EXPECT_TRUE(EventManager::TriggerEvent(GameEvent(Events::Event_Game_Pause, false)));
  AudioManager::OnHeard = nullptr;
  // The third entry comes from switching sound back on and the fourth from the end of the pause:
  // music that resumes is reported again, while effects asked for in silence are not.
  EXPECT_EQ(heard, (std::vector<std::string>{"1 bgm", "3 kiss", "1 bgm", "1 bgm"}));
}

TEST_F(AudioManagerTest, AnAdSilencesEverythingAndItsEndBringsTheMusicBack) {
  audio->PlayAudio("1");
  audio->PlayAudio("3");
  engine::AudioSource* music = SourceOf("1");
  engine::AudioSource* kiss = SourceOf("3");
  ASSERT_TRUE(music && kiss);
  EventManager::TriggerEvent(GameEvent(Events::Event_AdsShow_Result, true));
  EXPECT_FALSE(music->isPlaying());
  EXPECT_FALSE(kiss->isPlaying());
  EXPECT_FALSE(music->gameObject().activeSelf());
  EXPECT_FALSE(kiss->gameObject().activeSelf());
  audio->PlayAudio("6");
  // An effect requested during the ad is not created at all, so nothing is left to play late when
  // the ad ends.
  EXPECT_EQ(SourceOf("6"), nullptr);
  audio->PlayAudio("1");  // music asked for during the ad stays silent
  EXPECT_FALSE(music->gameObject().activeSelf());

  EventManager::TriggerEvent(GameEvent(Events::Event_AdsShow_Result, false));
  EXPECT_TRUE(music->gameObject().activeSelf());
  EXPECT_TRUE(music->isPlaying());
  // Only the music is brought back; an effect that was cut off stays silent.
  EXPECT_FALSE(kiss->isPlaying());
}

TEST_F(AudioManagerTest, SixOneShotsAtOnceLeaveSixIdleObjectsUntilTheCleanUp) {
  for (const char* id : {"2", "3", "4", "5", "6", "7"}) audio->PlayAudio(id);
  ASSERT_EQ(audio->UseGos.size(), 6u);
  // The first five sounds use up the idle objects in order and the sixth makes a new one.
  EXPECT_TRUE(audio->UnUseGos.empty());
  EXPECT_EQ(audio->transform().childCount(), 6);
  EXPECT_EQ(audio->UseGos[5].Get()->name(), "AudioOnce_7");
  for (int i = 0; i < 5; ++i) EXPECT_EQ(audio->UseGos[i].Get()->name(), "AudioOnce_" + std::to_string(i + 2));

  Wait(ClipLength("win") + 0.1);  // the longest of them
  EXPECT_TRUE(audio->UseGos.empty());
  EXPECT_TRUE(audio->allSources.empty());
  ASSERT_EQ(audio->UnUseGos.size(), 6u);
  // However much of the 600 second period has already passed, one clean-up falls within this wait.
  // It destroys the surplus object as well as dropping it from the list, hence the child count of
  // five.
  Wait(600.0);
  EXPECT_EQ(audio->UnUseGos.size(), 5u);
  EXPECT_EQ(audio->transform().childCount(), 5);
}

TEST_F(AudioManagerTest, AReplayedOneShotIsReleasedWhenTheEarlierReleaseComesDue) {
  const float length = ClipLength("gate");
  audio->PlayAudio("2");
  engine::AudioSource* first = SourceOf("2");
  // With a clip of length L, the first release is due at L. The replay at 0.6 L restarts the
  // sound, but the release at L still applies, after only 0.4 L of the second playing.
  Wait(length * 0.6);
  audio->PlayAudio("2");
  EXPECT_EQ(SourceOf("2"), first);  // the same source, from the start
  EXPECT_LT(first->time(), 0.02f);
  EXPECT_EQ(audio->UseGos.size(), 1u);
  Wait(length * 0.4 + 0.03);
  EXPECT_EQ(SourceOf("2"), nullptr);
  EXPECT_TRUE(audio->UseGos.empty());
  // The second release falls due at about 1.6 L. It must not put the object on the idle list
  // again, which the size and the name count below check.
  Wait(length);  // the second release finds it released already
  EXPECT_EQ(audio->UnUseGos.size(), 5u);
  std::vector<std::string> names = IdleNames();
  EXPECT_EQ(std::count(names.begin(), names.end(), "AudioOnce_2"), 1);
}

TEST_F(AudioManagerTest, StopAudioStopsAtOnceOrLetsTheClipFinishThenReleases) {
  audio->PlayAudio("7");  // win
  audio->PlayAudio("8");  // lose
  engine::AudioSource* win = SourceOf("7");
  engine::AudioSource* lose = SourceOf("8");
  // False silences the sound at once and true lets it play on, but either way the source stays
  // registered until a clip length has passed.
  audio->StopAudio("7", false);
  audio->StopAudio("8", true);
  audio->StopAudio("5", false);  // not playing: nothing
  EXPECT_FALSE(win->isPlaying());
  EXPECT_FALSE(win->gameObject().activeSelf());
  EXPECT_TRUE(lose->isPlaying());
  EXPECT_TRUE(lose->gameObject().activeSelf());
  Wait(std::max(ClipLength("win"), ClipLength("lose")) + 0.05);  // each released after its length
  EXPECT_TRUE(audio->allSources.empty());
  EXPECT_TRUE(audio->UseGos.empty());
  EXPECT_EQ(audio->UnUseGos.size(), 5u);
}

TEST_F(AudioManagerTest, TheBgmEventSetsTheMusicVolume) {
  // An effect runs beside the music to show that the event changes the music's volume alone.
  audio->PlayAudio("5");
  audio->PlayAudio("1");
  EventManager::TriggerEvent(GameEvent(Events::Event_Bgm_Sound, true));
  EXPECT_FLOAT_EQ(SourceOf("1")->volume(), 0.25f);
  EXPECT_FLOAT_EQ(SourceOf("5")->volume(), VolumeOf("5"));
  EventManager::TriggerEvent(GameEvent(Events::Event_Bgm_Sound, false));
  EXPECT_FLOAT_EQ(SourceOf("1")->volume(), 0.5f);
}

TEST_F(AudioManagerTest, MusicWhoseObjectWasDestroyedIsMadeAgain) {
  audio->PlayAudio("1");
  // The object goes without the manager being asked, so the next play has to notice the dead
  // source and build another.
  GameObject::Destroy(&SourceOf("1")->gameObject());
  engine->Step();
  audio->PlayAudio("1");
  ASSERT_NE(SourceOf("1"), nullptr);
  EXPECT_TRUE(SourceOf("1")->isPlaying());
}

TEST_F(AudioManagerTest, StoppedMusicIsReleasedAfterAClipLengthUnlessItIsPlayedAgain) {
  const float length = ClipLength("bgm");
  audio->PlayAudio("1");
  engine::AudioSource* music = SourceOf("1");
  audio->StopAudio("1", false);
  EXPECT_FALSE(music->gameObject().activeSelf());
  Wait(length * 0.5);
  // The stop set a release for one clip length later. Playing again halfway there must cancel it,
  // or the music would vanish mid-play.
  audio->PlayAudio("1");  // asked for again before the release came due
  Wait(length * 0.5 + 0.1);
  ASSERT_EQ(SourceOf("1"), music);
  EXPECT_TRUE(music->isPlaying());

  audio->StopAudio("1", true);  // let it end: released after one more clip length
  Wait(length + 0.1);
  EXPECT_EQ(SourceOf("1"), nullptr);
  // Released music joins the idle list although it did not come from there, so five becomes six.
  EXPECT_EQ(audio->UnUseGos.size(), 6u);
  EXPECT_EQ(audio->UnUseGos.back().Get()->name(), "AudioAlways_1");
}

// A package with the table but without the sound clips.
TEST(AudioManagerMissingClipTest, AMissingClipIsLoggedAndNothingPlays) {
  // Declared before the engine, so the package directory outlives the engine that reads from it.
  test::TestPackage package;
  package.WriteBuildList();
  test::TestEngine engine({.packageDir = package.path()});
  GameData::Reset();
  // The rows come from the shipped table while clips are looked up in the bare package, so each id
  // is known but its clip is missing.
  MusicDataMgr::InitData(PackagedMusicTable());
  auto* audio = GameObject::Create("AudioManager")->AddComponent<AudioManager>();
  audio->PlayAudio("5");
  audio->PlayAudio("1");
  EXPECT_TRUE(engine.log().Has(LogLevel::Error, "AudioClip of path = coin is null !"));
  EXPECT_TRUE(engine.log().Has(LogLevel::Error, "AudioClip of path = bgm is null !"));
  // A failed play leaves nothing behind: no registered source, no object in use and all five idle
  // objects still listed.
  EXPECT_TRUE(audio->allSources.empty());
  EXPECT_TRUE(audio->UseGos.empty());
  EXPECT_EQ(audio->UnUseGos.size(), 5u);
  GameData::Reset();
}

TEST_F(AudioManagerTest, TheSoundSettingSkipsAnEarlierManagerThatHasGone) {
  // Each manager chains itself onto the setting's hook; the newest stays the instance, so the
  // older one's going leaves the hook in place, with the older one in the chain.
  AudioManager* newer = GameObject::Create("AudioManager2")->AddComponent<AudioManager>();
  ASSERT_EQ(AudioManager::Instance, newer);
  // Takes effect within the call, so no frame is needed; the fixture's pointer is cleared because
  // it would dangle.
  engine->engine().DestroyImmediate(&audio->gameObject());
  audio = nullptr;
  ASSERT_TRUE(static_cast<bool>(GameData::UpdateSound));

  GameData::IsMusic(false);
  newer->PlayAudio("1");
  // Searched by hand because SourceOf goes through the fixture's manager, which is null by now.
  auto it = newer->allSources.find("1");
  ASSERT_NE(it, newer->allSources.end());
  engine::AudioSource* music = it->second.Get();
  ASSERT_NE(music, nullptr);
  EXPECT_FALSE(music->isPlaying());
  GameData::IsMusic(true);  // reaches the newer manager only; the gone one is skipped
  EXPECT_TRUE(music->isPlaying());
}

}  // namespace
}  // namespace cw
