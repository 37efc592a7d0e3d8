// Start-up from the first scene: the managers GameLogic makes and where, the load-end step once
// the tables are in, pause, and the managers surviving the level scene load.
#include "core/startup/GameLogic.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "analytics/GameAllAnalytics.h"
#include "core/assets/AssetManager.h"
#include "core/audio/AudioManager.h"
#include "core/config/BasicConfigMgr.h"
#include "core/config/ConfigClass.h"
#include "core/config/LanguageMgr.h"
#include "core/config/MusicDataMgr.h"
#include "core/data/GameData.h"
#include "core/level/LevelManager.h"
#include "core/scheduling/TimeManager.h"
#include "core/startup/GameMain.h"
#include "core/startup/IEnumeratorTool.h"
#include "platform/app/Application.h"
#include "platform/object/GameObject.h"
#include "platform/object/ObjectRef.h"
#include "platform/scene/Scene.h"
#include "support/TestEngine.h"
#include "ui/UIManager.h"

namespace cw {
namespace {

using engine::LogLevel;

// These values are static and outlive the engine, so the fixture clears them both before and after
// each test.
void ResetStatics() {
  IEnumeratorTool::Reset();
  GameData::Reset();
}

// Reads in binary mode so the bytes are copied unchanged. A file that can't be opened gives an
// empty string, not an error.
std::string ReadPackaged(const std::string& relative) {
  std::ifstream in(std::filesystem::path(CHARMWALK_PACKAGE_DIR) / relative, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::vector<std::string> ChildNames(const engine::GameObject& go) {
  std::vector<std::string> names;
  for (engine::GameObject* child : go.ChildObjects()) names.push_back(child->name());
  return names;
}

class GameLogicTest : public ::testing::Test {
 protected:
  GameLogicTest() { ResetStatics(); }
  ~GameLogicTest() override {
    // The engine is destroyed first, so the reset comes after anything its objects still do to the
    // static state.
    engine_.reset();
    ResetStatics();
  }

  // Starts the game from build index 0 of the given package.
  void Boot(std::filesystem::path package = CHARMWALK_PACKAGE_DIR) {
    // LoadSceneNow loads the start scene within this call, so the managers it makes can be checked
    // before any step. The tables come in on later frames.
    engine_ = std::make_unique<test::TestEngine>(test::TestEngineOptions{.packageDir = std::move(package)});
    engine_->engine().sceneManager().LoadSceneNow(0);
  }
  // Steps until the tables have loaded and the load-end step ran; false when it never does.
  bool StepToLoadEnd(int maxFrames = 60) {
    // A non-zero loadReports is taken as the sign that the load-end step has run. The loop stops
    // in that very frame, so callers can check the state before another step changes it. The limit
    // keeps a start-up that never finishes from looping forever.
    for (int i = 0; i < maxFrames && GameAllAnalytics::loadReports == 0; ++i) engine_->Step();
    return GameAllAnalytics::loadReports > 0;
  }
  // Gives null when the start-up object or its GameMain component is missing, so callers check the
  // result before using it.
  GameLogic* Logic() {
    engine::GameObject* go = engine::GameObject::Find("GameMain");
    GameMain* main = go ? go->GetComponent<GameMain>() : nullptr;
    return main ? main->logic() : nullptr;
  }

  std::unique_ptr<test::TestEngine> engine_;
};

TEST_F(GameLogicTest, CreatesTheManagersUnderTheStartUpObjectInOrder) {
  Boot();
  engine::GameObject* startUp = engine::GameObject::Find("GameMain");
  ASSERT_NE(startUp, nullptr);
  EXPECT_NE(startUp->GetComponent<IEnumeratorTool>(), nullptr);
  // The comparison covers names and order, so making the managers in another order, or adding one,
  // fails here.
  EXPECT_EQ(ChildNames(*startUp), (std::vector<std::string>{"AssetManager", "AudioManager", "LevelManager"}));
  EXPECT_NE(startUp->transform().Find("AssetManager")->gameObject().GetComponent<AssetManager>(), nullptr);
  EXPECT_NE(startUp->transform().Find("AudioManager")->gameObject().GetComponent<AudioManager>(), nullptr);
  EXPECT_NE(startUp->transform().Find("LevelManager")->gameObject().GetComponent<LevelManager>(), nullptr);
  EXPECT_EQ(AssetManager::instance, startUp->transform().Find("AssetManager")->gameObject().GetComponent<AssetManager>());
  EXPECT_NE(TimeManager::instance, nullptr);

  engine::GameObject* uiRoot = engine::GameObject::Find("UIRoot");
  ASSERT_NE(uiRoot, nullptr);
  EXPECT_NE(uiRoot->GetComponent<UIManager>(), nullptr);
  EXPECT_EQ(UIManager::Instance, uiRoot->GetComponent<UIManager>());

  EXPECT_EQ(engine::Application::targetFrameRate(), 100);
  EXPECT_EQ(engine::Screen::sleepTimeout(), engine::Screen::kNeverSleep);
  // Being in the persistent scene is what lets the start-up object and the managers below it
  // outlive the load of a level.
  EXPECT_EQ(startUp->scene(), &engine_->engine().sceneManager().persistentScene());
  EXPECT_EQ(engine_->log().Count(LogLevel::Error), 0);
}

TEST_F(GameLogicTest, NothingIsInitialisedBeforeTheTablesHaveLoaded) {
  Boot();
  // One frame is not enough for the tables to arrive. The LevelManager component already exists by
  // now, but Ins stays null until load end initialises it, so code running this early can't rely
  // on it.
  engine_->Step();
  EXPECT_EQ(GameAllAnalytics::loadReports, 0);
  EXPECT_EQ(GameData::Level(), 0);
  EXPECT_EQ(LevelManager::Ins, nullptr);
  EXPECT_EQ(engine_->engine().activeScene()->name(), "Start");
}

TEST_F(GameLogicTest, LoadEndRunsOnceAfterTheTablesAndStartsTheSavedLevel) {
  Boot();
  ASSERT_TRUE(StepToLoadEnd());
  // Every load-end step ran in the frame the last table came in.
  EXPECT_NE(MusicDataMgr::data, nullptr);
  EXPECT_NE(LanguageMgr::data, nullptr);
  EXPECT_NE(BasicConfigMgr::data, nullptr);
  EXPECT_EQ(GameData::Level(), 1);
  EXPECT_EQ(ConfigClass::CurLanguageType, LanguageType::English);
  EXPECT_NE(LevelManager::Ins, nullptr);
  EXPECT_EQ(GameAllAnalytics::loadReports, 1);

  // Gives the level time to load and would expose a load end that repeats by itself before it is
  // called again by hand.
  engine_->Step(30);
  ASSERT_NE(Logic(), nullptr);
  Logic()->OnConfigLoadEnd();  // a second call does nothing
  engine_->Step(5);
  EXPECT_EQ(GameAllAnalytics::loadReports, 1);
  EXPECT_EQ(engine_->engine().activeScene()->name(), "Level1");
  EXPECT_EQ(engine_->log().Count(LogLevel::Error), 0);
}

TEST_F(GameLogicTest, LoadingTheLevelSceneKeepsEveryManager) {
  Boot();
  engine::GameObject* startUp = engine::GameObject::Find("GameMain");
  // Held as ObjectRefs, which turn false if their object is destroyed, so the check after the
  // level load shows whether these same objects survived and not just others of the same name.
  engine::ObjectRef<engine::GameObject> audio = &startUp->transform().Find("AudioManager")->gameObject();
  engine::ObjectRef<engine::GameObject> assets = &startUp->transform().Find("AssetManager")->gameObject();
  engine::ObjectRef<engine::GameObject> level = &startUp->transform().Find("LevelManager")->gameObject();
  engine::ObjectRef<engine::GameObject> uiRoot = engine::GameObject::Find("UIRoot");
  ASSERT_TRUE(StepToLoadEnd());
  engine_->Step(5);
  ASSERT_EQ(engine_->engine().activeScene()->name(), "Level1");
  EXPECT_NE(engine::GameObject::Find("UICamera"), nullptr);  // the interface camera stays with its root
  // The start scene is really gone, so the managers didn't last merely because their first scene
  // was still loaded.
  EXPECT_EQ(engine_->engine().sceneManager().GetSceneByName("Start"), nullptr);

  EXPECT_TRUE(audio && assets && level && uiRoot);
  EXPECT_EQ(AudioManager::Instance, audio->GetComponent<AudioManager>());
  EXPECT_EQ(AssetManager::instance, assets->GetComponent<AssetManager>());
  EXPECT_EQ(LevelManager::Ins, level->GetComponent<LevelManager>());
  EXPECT_EQ(LevelManager::Ins->CurSceneIndex, 1);

  // The scheduler's loop still runs on the runner.
  int ticks = 0;
  // The runner sits on the start-up object, so the scheduler's loop would have stopped had that
  // object been lost. An interval of 1 over three steps gives three ticks.
  TimeManager::RunEveryFrame(1, [&](const std::any&) { ++ticks; });
  engine_->Step(3);
  EXPECT_EQ(ticks, 3);
}

TEST_F(GameLogicTest, PauseLogsOutOfAnalyticsAndResumeDoesNothing) {
  Boot();
  ASSERT_TRUE(StepToLoadEnd());
  // Pausing adds one log-out. Resuming adds none and doesn't report the load a second time.
  engine_->engine().SendApplicationPause(true);
  EXPECT_EQ(GameAllAnalytics::logOuts, 1);
  engine_->engine().SendApplicationPause(false);
  EXPECT_EQ(GameAllAnalytics::logOuts, 1);
  EXPECT_EQ(GameAllAnalytics::loadReports, 1);
}

// A package with the real start and level scenes and all tables but one.
class MissingTableTest : public GameLogicTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(MissingTableTest, LoadEndStillRunsWithTheOtherTwo) {
  const std::string missing = GetParam();
  test::TestPackage package;
  package.AddScene("Start", ReadPackaged("Scenes/Start.json"));
  package.AddScene("Level1", ReadPackaged("Scenes/Level1.json"));
  // Every packaged resource: the level's materials and textures as well as the pool template.
  const std::filesystem::path resources = std::filesystem::path(CHARMWALK_PACKAGE_DIR) / "Resources";
  // Paths are taken relative to the package folder, not to Resources, so each copy keeps its
  // "Resources/" prefix and is found in the same place in the test package.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(resources))
    if (entry.is_regular_file()) {
      const std::string relative = std::filesystem::relative(entry.path(), CHARMWALK_PACKAGE_DIR).string();
      package.AddFile(relative, ReadPackaged(relative));
    }
  for (const char* table : {"BasicConfig", "Language", "MusicData"}) {
    const std::string file = std::string("StreamingAssets/Config/") + table + ".bytes";
    // The missing name is a std::string, so this compares the text; two plain character pointers
    // would be compared by address.
    if (table != missing) package.AddFile(file, ReadPackaged(file));
  }

  Boot(package.path());
  ASSERT_TRUE(StepToLoadEnd());
  // The game must log the failed table as an error and name the file, while start-up still goes on
  // to load end.
  EXPECT_TRUE(engine_->log().HasFragment(LogLevel::Error, "Error while downloading: "));
  EXPECT_TRUE(engine_->log().HasFragment(LogLevel::Error, missing + ".bytes"));
  // Each line compares two truth values, so exactly the missing table must be null. With
  // "Language" missing, LanguageMgr::data is null and the other two are set.
  EXPECT_EQ(BasicConfigMgr::data != nullptr, missing != "BasicConfig");
  EXPECT_EQ(LanguageMgr::data != nullptr, missing != "Language");
  EXPECT_EQ(MusicDataMgr::data != nullptr, missing != "MusicData");
  EXPECT_EQ(GameData::Level(), 1);
  // The first level must still load with a table missing, and the load is reported once.
  engine_->Step(10);
  EXPECT_EQ(GameAllAnalytics::loadReports, 1);
  EXPECT_EQ(engine_->engine().activeScene()->name(), "Level1");
}

// Runs the test three times, leaving out a different table each time.
INSTANTIATE_TEST_SUITE_P(EachTable, MissingTableTest, ::testing::Values("BasicConfig", "Language", "MusicData"));

TEST_F(GameLogicTest, FirstSceneWithoutUIRootStopsStartUpThere) {
  test::TestPackage package;
  package.AddScene("Start", R"({"name": "Start", "objects": [{"name": "GameMain", "components": [{"type": "GameMain"}]}]})");
  package.AddScene("Level1", R"({"name": "Level1", "objects": []})");
  // The package does hold a Level1, so staying in "Start" comes from start-up stopping and not
  // from a level that can't be found.
  Boot(package.path());

  engine::GameObject* startUp = engine::GameObject::Find("GameMain");
  ASSERT_NE(startUp, nullptr);
  // LevelManager is missing from the list: the lack of a UIRoot stops start-up after the first two
  // managers, before the third is made.
  EXPECT_EQ(ChildNames(*startUp), (std::vector<std::string>{"AssetManager", "AudioManager"}));
  EXPECT_TRUE(engine_->log().HasFragment(LogLevel::Error, "UIRoot"));
  // With start-up stopped, load end never comes within these 20 frames, so no level is asked for
  // and Ins stays null.
  EXPECT_FALSE(StepToLoadEnd(20));
  EXPECT_EQ(LevelManager::Ins, nullptr);
  EXPECT_EQ(engine_->engine().activeScene()->name(), "Start");
}

}  // namespace
}  // namespace cw
