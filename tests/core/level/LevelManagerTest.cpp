// The level flow so far: the saved level at start, load callbacks, moving on with the wrap after
// the last level scene, replaying, and ending a level once.
#include "core/level/LevelManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data/GameData.h"
#include "platform/object/GameObject.h"
#include "platform/object/ObjectRef.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "support/TestEngine.h"

namespace cw {
namespace {

using engine::GameObject;
using engine::LoadSceneMode;
using engine::PlayerPrefs;

// A build list of the start-up scene and five level scenes, each level with a marker object.
class LevelManagerTest : public ::testing::Test {
 protected:
  // The order of the AddScene calls fixes the build indexes. "Start" goes in first and gets 0, so
  // "Level1" to "Level5" get 1 to 5, and the tests use a level's number as its build index.
  LevelManagerTest() {
    GameData::Reset();
    package.AddScene("Start", R"({"name": "Start", "objects": []})");
    for (int i = 1; i <= 5; ++i) {
      const std::string name = "Level" + std::to_string(i);
      package.AddScene(name, R"({"name": ")" + name + R"(", "objects": [{"name": "Marker"}]})");
    }
    StartEngine();
  }
  ~LevelManagerTest() override {
    // The engine goes before the game data is reset, so nothing still running in it can fill the
    // static values again.
    engine.reset();
    GameData::Reset();
  }

  void StartEngine() {
    // The old engine has to go before the new one is built. Assigning the result of make_unique
    // alone would build the new one while the old still lived, and the two would share static
    // state for a moment.
    engine.reset();
    engine = std::make_unique<test::TestEngine>(test::TestEngineOptions{.packageDir = package.path()});
    engine->engine().sceneManager().LoadSceneNow(0);
  }
  // A level manager under a start-up object that survives scene loads, as start-up makes it.
  LevelManager* NewManager() {
    GameObject* startUp = GameObject::Create("GameMain");
    GameObject::DontDestroyOnLoad(startUp);
    return GameObject::Create("LevelManager", &startUp->transform())->AddComponent<LevelManager>();
  }
  LevelManager* Init() {
    LevelManager* manager = NewManager();
    // OnInit chooses the level and asks for its scene; the step after it carries out the load.
    // Anything that should affect the choice, such as a stored level or StartSceneIndex, must be
    // set before Init is called.
    manager->OnInit();
    engine->Step();
    return manager;
  }
  std::string ActiveScene() { return engine->engine().activeScene()->name(); }

  // Declared before the engine so that it is destroyed after it. Scene files are read from here
  // when a scene loads, not all at the start.
  test::TestPackage package;
  std::unique_ptr<test::TestEngine> engine;
};

TEST_F(LevelManagerTest, FirstStartLoadsTheFirstLevelScene) {
  LevelManager* manager = Init();
  EXPECT_EQ(LevelManager::Ins, manager);
  EXPECT_EQ(ActiveScene(), "Level1");
  EXPECT_EQ(manager->CurSceneIndex, 1);
  EXPECT_FALSE(manager->IsComplete());
  EXPECT_TRUE(engine->log().Lines().empty());
}

TEST_F(LevelManagerTest, StoredLevelSceneIsLoadedWhenItIsAValidLevelIndex) {
  // Build indexes run from 0 to 5 and 0 is the start-up scene, so 1 to 5 are accepted. "5" and "6"
  // test the upper edge and "0" the lower one. "3x" must not be read as 3, and "99999999999" is
  // too large for a 32-bit int. Each refused value leads to Level1.
  const struct {
    const char* stored;
    const char* scene;
  } cases[] = {
      {"3", "Level3"}, {"5", "Level5"}, {"7", "Level1"},  {"6", "Level1"}, {"0", "Level1"},
      {"-2", "Level1"}, {"abc", "Level1"}, {"3x", "Level1"}, {"", "Level1"}, {"99999999999", "Level1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    // A new engine for each case, so the manager and scene of the case before can't influence this
    // one.
    StartEngine();
    PlayerPrefs::SetString(LevelManager::LEVEL_COMPLETE, c.stored);
    LevelManager* manager = Init();
    EXPECT_EQ(ActiveScene(), c.scene);
    EXPECT_EQ(manager->CurSceneIndex, engine->engine().activeScene()->buildIndex());
  }
}

TEST_F(LevelManagerTest, AStartIndexGivenByTheProgramWinsOverTheSavedLevel) {
  // The saved level is 3 throughout, so ending in Level3 means the given index was refused. 4 and
  // 1 are level indexes and win; 0, 6 and -1 lie outside 1 to 5 and fall back to the save.
  const struct {
    int start;
    const char* scene;
  } cases[] = {{4, "Level4"}, {1, "Level1"}, {0, "Level3"}, {6, "Level3"}, {-1, "Level3"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    StartEngine();
    PlayerPrefs::SetString(LevelManager::LEVEL_COMPLETE, "3");
    LevelManager::StartSceneIndex = c.start;  // the engine's start put it back to none
    Init();
    EXPECT_EQ(ActiveScene(), c.scene);
    EXPECT_EQ(PlayerPrefs::GetString(LevelManager::LEVEL_COMPLETE, ""), "3") << "the saved level stays";
  }
  // The last case left -1 in StartSceneIndex, so an empty value here shows that a new engine
  // clears it.
  StartEngine();
  EXPECT_FALSE(LevelManager::StartSceneIndex.has_value());
}

TEST_F(LevelManagerTest, TheEndOfALevelReachesItsListenersOnceWithItsFigures) {
  LevelManager* manager = Init();
  std::vector<LevelOutcome> heard;
  const int token = manager->AddLevelEnded([&](const LevelOutcome& o) { heard.push_back(o); });
  int other = 0;
  // Adds a second listener and removes it by its token at once. Its count stays 0 while the first
  // listener still hears the end, so removal affects just the token given.
  manager->RemoveLevelEnded(manager->AddLevelEnded([&](const LevelOutcome&) { ++other; }));
  manager->StartLevel();
  manager->CurLevelScore = 7;
  engine->Step(3);
  // The first of these three calls ends the level and the others are ignored. The payout is score
  // times multiplier, 7 * 3 = 21; had the second call counted, it would be 35.
  manager->OpenWinPanel(3);
  manager->OpenWinPanel(5);
  manager->OpenLosePanel();
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].scene, "Level1");
  EXPECT_EQ(heard[0].buildIndex, 1);
  EXPECT_TRUE(heard[0].won);
  EXPECT_EQ(heard[0].score, 7);
  EXPECT_EQ(heard[0].multiplier, 3);
  EXPECT_EQ(heard[0].payout, 21);
  EXPECT_EQ(heard[0].followers, 0);  // no player in this level
  // No frame passes between OpenWinPanel and this check, so the listener was called directly from
  // it and not on a later step.
  EXPECT_EQ(heard[0].frame, engine::Time::frameCount());
  EXPECT_EQ(other, 0);

  // The reload makes the level able to end again, and StartLevel clears the 7 points of the first
  // try. That is why the loss below reports a score of 0.
  manager->OnReset();
  engine->Step();
  manager->StartLevel();
  manager->OpenLosePanel();
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_FALSE(heard[1].won);
  EXPECT_EQ(heard[1].score, 0);
  EXPECT_EQ(heard[1].multiplier, 0);
  EXPECT_EQ(heard[1].payout, 0);

  // The win below does end the reloaded level, but with the token removed the list keeps its two
  // entries.
  manager->RemoveLevelEnded(token);
  manager->OnReset();
  engine->Step();
  manager->OpenWinPanel(2);
  EXPECT_EQ(heard.size(), 2u);
}

TEST_F(LevelManagerTest, EarlierLoadCallbackForAScenePendingStays) {
  LevelManager* manager = Init();
  std::vector<std::string> calls;
  // Both requests are made before either load has happened. The pending callback for index 3 stays
  // and the second one is dropped, not queued or put in its place.
  manager->LoadScene(3, [&] { calls.push_back("first"); }, LoadSceneMode::Single);
  manager->LoadScene(3, [&] { calls.push_back("second"); }, LoadSceneMode::Single);
  engine->Step(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
  EXPECT_EQ(ActiveScene(), "Level3");

  calls.clear();
  // The earlier load used up its callback, so index 3 is free to take a new one, even though
  // Level3 is already the active scene.
  manager->LoadScene(3, [&] { calls.push_back("third"); }, LoadSceneMode::Single);  // the first went
  engine->Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"third"}));
}

TEST_F(LevelManagerTest, NameCallbackRunsBeforeIndexCallbackOfTheSameScene) {
  LevelManager* manager = Init();
  std::vector<std::string> calls;
  // Index 2 and the name "Level2" mean the same scene but are separate callback entries, so
  // neither pushes out the other. The name entry runs first although it was added last, and each
  // runs once although the scene is requested twice. The request for index 4 comes last and
  // decides the active scene.
  manager->LoadScene(2, [&] { calls.push_back("index"); }, LoadSceneMode::Single);
  manager->LoadScene(std::string("Level2"), [&] { calls.push_back("name"); }, LoadSceneMode::Single);
  manager->LoadScene(4, nullptr, LoadSceneMode::Single);  // an empty callback is skipped
  engine->Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"name", "index"}));
  EXPECT_EQ(ActiveScene(), "Level4");
}

TEST_F(LevelManagerTest, MovingOnFromTheLastLevelSceneWrapsToTheFirst) {
  PlayerPrefs::SetInt("level", 9);
  PlayerPrefs::SetString(LevelManager::LEVEL_COMPLETE, "5");
  // OnInitData takes the level number from the store, so the stored 9 must be written before this
  // call.
  GameData::OnInitData();
  LevelManager* manager = Init();
  ASSERT_EQ(ActiveScene(), "Level5");
  manager->OpenWinPanel(3);
  // Winning stores the level just won; the step to the next one is left to GoNextLevel.
  EXPECT_EQ(PlayerPrefs::GetString(LevelManager::LEVEL_COMPLETE, ""), "5");

  int ended = 0;
  int indexWhenEnded = -1;
  manager->GoNextLevel([&] {
    ++ended;
    indexWhenEnded = manager->CurSceneIndex;
  });
  // The store and the level number change at once, before the scene loads. The scene index wraps
  // from 5 to 1, while the level number keeps counting from 9 to 10.
  EXPECT_EQ(PlayerPrefs::GetString(LevelManager::LEVEL_COMPLETE, ""), "1");
  EXPECT_EQ(GameData::Level(), 10);
  EXPECT_EQ(PlayerPrefs::GetInt("level", 0), 10);
  EXPECT_EQ(ended, 0);
  engine->Step();
  EXPECT_EQ(ActiveScene(), "Level1");
  EXPECT_EQ(ended, 1);
  // CurSceneIndex already holds the new scene when the callback runs, so a callback may rely on
  // it.
  EXPECT_EQ(indexWhenEnded, 1);
  EXPECT_FALSE(manager->IsComplete());  // the new level can end again

  manager->GoNextLevel(nullptr);
  engine->Step();
  EXPECT_EQ(ActiveScene(), "Level2");
  EXPECT_EQ(PlayerPrefs::GetString(LevelManager::LEVEL_COMPLETE, ""), "2");
  EXPECT_EQ(GameData::Level(), 11);
}

TEST_F(LevelManagerTest, WinningAndQuittingBeforeMovingOnReplaysThatLevelNextStart) {
  PlayerPrefs::SetInt("level", 3);
  PlayerPrefs::SetString(LevelManager::LEVEL_COMPLETE, "2");
  GameData::OnInitData();
  LevelManager* manager = Init();
  manager->OpenWinPanel(1);

  // The next run: the store is what the last one left.
  GameObject::Destroy(&manager->transform().parent()->gameObject());
  // The destruction takes effect in this step, so the old manager is gone before Init makes the
  // next one.
  engine->Step();
  // Clears the values held in memory, so that the level number 3 checked below has to come back
  // from the store.
  GameData::Reset();
  GameData::OnInitData();
  Init();
  EXPECT_EQ(ActiveScene(), "Level2");
  EXPECT_EQ(GameData::Level(), 3);
}

TEST_F(LevelManagerTest, LevelEndsOnlyOnce) {
  LevelManager* manager = Init();
  manager->OpenLosePanel();
  EXPECT_TRUE(manager->IsComplete());
  manager->OpenWinPanel(5);  // after a loss: ignored
  // A loss stores nothing, so a missing key shows that the win after it was ignored too.
  EXPECT_FALSE(PlayerPrefs::HasKey(LevelManager::LEVEL_COMPLETE));

  manager->OnReset();
  engine->Step();
  ASSERT_FALSE(manager->IsComplete());
  manager->OpenWinPanel(5);
  EXPECT_EQ(PlayerPrefs::GetString(LevelManager::LEVEL_COMPLETE, ""), "1");
  // The first win wrote the key. Deleting it makes a write by the second win visible, which would
  // otherwise store the same "1" unnoticed.
  PlayerPrefs::DeleteKey(LevelManager::LEVEL_COMPLETE);
  manager->OpenWinPanel(5);  // a second win: ignored
  manager->OpenLosePanel();
  EXPECT_FALSE(PlayerPrefs::HasKey(LevelManager::LEVEL_COMPLETE));
}

TEST_F(LevelManagerTest, ResetReloadsTheActiveLevelScene) {
  PlayerPrefs::SetString(LevelManager::LEVEL_COMPLETE, "3");
  LevelManager* manager = Init();
  // An ObjectRef turns false once its object is destroyed, so it can be tested after the reload,
  // where a plain pointer would dangle.
  engine::ObjectRef<GameObject> marker = GameObject::Find("Marker");
  ASSERT_TRUE(marker);
  manager->OpenLosePanel();
  manager->OnReset();
  engine->Step();
  EXPECT_FALSE(marker);  // a fresh copy of the scene
  EXPECT_NE(GameObject::Find("Marker"), nullptr);
  EXPECT_EQ(ActiveScene(), "Level3");
  EXPECT_EQ(manager->CurSceneIndex, 3);
  EXPECT_FALSE(manager->IsComplete());
}

TEST_F(LevelManagerTest, StartLevelResetsTheScore) {
  LevelManager* manager = Init();
  manager->CurLevelScore = 40;
  manager->StartLevel();
  EXPECT_EQ(manager->CurLevelScore, 0);
}

TEST_F(LevelManagerTest, DestroyedManagerNoLongerHearsSceneLoads) {
  LevelManager* manager = Init();
  int calls = 0;
  manager->LoadScene(2, [&] { ++calls; }, LoadSceneMode::Single);
  GameObject::Destroy(&manager->transform().parent()->gameObject());
  engine->Step();  // the load completes at the start of the frame: the manager still lives
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(LevelManager::Ins, nullptr);
  // Loads through the scene manager directly. If the destroyed manager were still registered for
  // scene loads, this would call into a dead object.
  engine->engine().sceneManager().LoadSceneAsync(3);
  engine->Step();
  EXPECT_EQ(ActiveScene(), "Level3");
}

TEST_F(LevelManagerTest, AManagerGoneWithoutItsOnDestroyHearsNoSceneLoadAndIsNoLongerTheInstance) {
  // One that never woke goes without OnDestroy, so its scene notifications stay registered.
  GameObject* startUp = GameObject::Create("GameMain");
  // The parent is made inactive before the manager is added below it, which keeps the manager from
  // ever waking.
  startUp->SetActive(false);
  LevelManager* manager = GameObject::Create("LevelManager", &startUp->transform())->AddComponent<LevelManager>();
  manager->OnInit();  // registers, and asks for the first level
  ASSERT_EQ(LevelManager::Ins, manager);
  // Destroyed before any step, so the level that OnInit asked for is still waiting to load when
  // its manager goes.
  engine->engine().DestroyImmediate(startUp);
  EXPECT_EQ(LevelManager::Ins, nullptr);

  engine->Step();  // the level loads with nobody to hear it
  EXPECT_EQ(ActiveScene(), "Level1");
  engine->engine().sceneManager().LoadSceneAsync(2);
  engine->Step();
  EXPECT_EQ(ActiveScene(), "Level2");
}

}  // namespace
}  // namespace cw

namespace cw {
namespace {

TEST_F(LevelManagerTest, ARefusedLoadDoesNotKeepItsCallbackFromTheNextLoad) {
  LevelManager* manager = Init();
  const std::string good = R"({"name": "Level3", "objects": [{"name": "Marker"}]})";
  package.AddFile("Scenes/Level3.json", R"({"name": "Level3", "objects": [{"name": 5}]})");
  int refusedCalls = 0, retryCalls = 0;
  manager->LoadScene(3, [&] { ++refusedCalls; }, LoadSceneMode::Single);
  engine->Step();
  EXPECT_EQ(ActiveScene(), "Level1") << "a refused scene leaves the level loaded";
  EXPECT_TRUE(engine->log().HasFragment(engine::LogLevel::Error, "Scene 'Level3' couldn't be loaded"));

  package.AddFile("Scenes/Level3.json", good);
  // Uses the same index as the refused load. Since a pending callback keeps its place, one left
  // over from the refusal would run here and this one would be dropped; the counts 0 and 1 rule
  // that out.
  manager->LoadScene(3, [&] { ++retryCalls; }, LoadSceneMode::Single);
  engine->Step();
  EXPECT_EQ(ActiveScene(), "Level3");
  EXPECT_EQ(refusedCalls, 0);
  EXPECT_EQ(retryCalls, 1);
}

}  // namespace
}  // namespace cw
