// Resource loading by path: the synchronous and background paths, the cache between them, and
// the error lines for bad requests.
#include "core/assets/AssetManager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/object/GameObject.h"
#include "platform/resources/Prefab.h"
#include "platform/resources/Resources.h"
#include "platform/resources/TextAsset.h"
#include "support/TestEngine.h"

namespace cw {
namespace {

using engine::LogLevel;
using engine::Resources;

// Runs AssetManager's static load calls against a small package with two templates and two text
// files, then checks what comes back, what the static cache holds, how many real loads took place
// and which error lines were logged. A synchronous load answers on the spot and leaves the cache
// alone, while a background load fills it once the engine has stepped. Tests therefore call Step
// between a background request and its checks, unless the path is already cached. The fixture
// gives each test its own engine and manager.
class AssetManagerTest : public ::testing::Test {
 protected:
  AssetManagerTest() {
    package.AddTemplate("UI/Prefab/Coin", R"({"object": {"name": "Coin"}})");
    package.AddTemplate("UI/Prefab/Tip", R"({"object": {"name": "Tip"}})");
    package.AddFile("Resources/Texts/notes.txt", "hello");
    package.AddFile("Resources/Texts/settings.json", R"({"interSpace": 30})");
    // The engine is started only after the package files are written, because it is handed their
    // directory.
    engine = std::make_unique<test::TestEngine>(test::TestEngineOptions{.packageDir = package.path(), .useDataDir = false});
    manager = engine::GameObject::Create("AssetManager")->AddComponent<AssetManager>();
    // Several tests compare the log by exact count or index, so it has to be empty when they
    // start.
    engine->log().Clear();  // the package has no scenes, which the engine notes
  }
  // Shuts the engine down while the package directory it was given still exists. The member order
  // gives the same result only as long as engine is declared after package.
  ~AssetManagerTest() override { engine.reset(); }

  test::TestPackage package;
  std::unique_ptr<test::TestEngine> engine;
  // Not owned here: the component belongs to its game object, so the pointer is dead once that
  // object is destroyed.
  AssetManager* manager = nullptr;
};

TEST_F(AssetManagerTest, CreationSetsTheInstanceWithAnEmptyCache) {
  EXPECT_EQ(AssetManager::instance, manager);
  EXPECT_TRUE(AssetManager::pathAssetsTab.empty());
}

// The cache stays empty even after three successful loads. A missing path and a path whose
// resource has another type both give null.
TEST_F(AssetManagerTest, SynchronousLoadFindsTheResourceButDoesNotCacheIt) {
  auto coin = AssetManager::LoadAsset("UI/Prefab/Coin");
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->name(), "Coin");
  EXPECT_NE(AssetManager::LoadAsset<engine::Prefab>("UI/Prefab/Coin"), nullptr);
  auto notes = AssetManager::LoadAsset<engine::TextAsset>("Texts/notes");
  ASSERT_NE(notes, nullptr);
  EXPECT_EQ(notes->text, "hello");
  EXPECT_TRUE(AssetManager::pathAssetsTab.empty());
  EXPECT_EQ(AssetManager::LoadAsset("UI/Prefab/Missing"), nullptr);
  EXPECT_EQ(AssetManager::LoadAsset<engine::Prefab>("Texts/notes"), nullptr);  // not a template
}

// The path is given without its extension, and the JSON comes back as raw, unparsed text.
TEST_F(AssetManagerTest, TypedLoadFindsAJsonFileAsText) {
  auto settings = AssetManager::LoadAsset<engine::TextAsset>("Texts/settings");
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->text, R"({"interSpace": 30})");
  EXPECT_EQ(engine->log().Count(LogLevel::Error), 0);
}

TEST_F(AssetManagerTest, EmptyPathOrCallbackIsLoggedAndLoadsNothing) {
  int calls = 0;
  EXPECT_EQ(AssetManager::LoadAsset(""), nullptr);
  AssetManager::LoadAssetAsync("", [&](std::shared_ptr<engine::Asset>) { ++calls; });
  AssetManager::LoadAssetAsync("UI/Prefab/Coin", nullptr);
  // Gives a request that was queued in spite of the bad argument time to run, so that the zero
  // below means something.
  engine->Step(2);
  EXPECT_EQ(calls, 0);
  const auto& lines = engine->log().Lines();
  // One line for each bad call, in call order. The count of zero loads further down shows that a
  // null callback is refused before the resource is touched.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].text, "AssetManager GetAssets  assetPath is null!");
  EXPECT_EQ(lines[1].text, "AssetManager GetAssets  assetPath is null!");
  EXPECT_EQ(lines[2].text, "AssetManager GetAssets onGetAsset is null!");
  for (const auto& line : lines) EXPECT_EQ(line.level, LogLevel::Error);
  EXPECT_EQ(Resources::LoadCount("UI/Prefab/Coin"), 0);
}

TEST_F(AssetManagerTest, BackgroundLoadCompletesOnALaterFrameAndFillsTheCache) {
  std::shared_ptr<engine::Asset> got;
  AssetManager::LoadAssetAsync("UI/Prefab/Coin", [&](std::shared_ptr<engine::Asset> a) { got = std::move(a); });
  // The request must not answer within the call itself, since nothing is cached yet.
  EXPECT_EQ(got, nullptr);
  engine->Step(2);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->name(), "Coin");
  ASSERT_TRUE(AssetManager::pathAssetsTab.contains("UI/Prefab/Coin"));
  EXPECT_EQ(AssetManager::pathAssetsTab["UI/Prefab/Coin"], got);

  // Cached now: the next background request answers at once, the synchronous one from the cache.
  std::shared_ptr<engine::Asset> again;
  // No Step follows this call: with a cached path the callback runs before LoadAssetAsync returns.
  AssetManager::LoadAssetAsync("UI/Prefab/Coin", [&](std::shared_ptr<engine::Asset> a) { again = std::move(a); });
  EXPECT_EQ(again, got);
  EXPECT_EQ(AssetManager::LoadAsset("UI/Prefab/Coin"), got);
  // Three requests were made, but only the first reached Resources.
  EXPECT_EQ(Resources::LoadCount("UI/Prefab/Coin"), 1);
}

// The second request is made before the first has filled the cache, so requests in flight are not
// merged: two loads are counted, yet both callbacks receive the same asset object.
TEST_F(AssetManagerTest, TwoBackgroundLoadsInOneFrameBothLoadAndBothCallBack) {
  std::vector<std::shared_ptr<engine::Asset>> got;
  AssetManager::LoadAssetAsync("UI/Prefab/Tip", [&](std::shared_ptr<engine::Asset> a) { got.push_back(a); });
  AssetManager::LoadAssetAsync("UI/Prefab/Tip", [&](std::shared_ptr<engine::Asset> a) { got.push_back(a); });
  engine->Step(2);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], got[1]);
  EXPECT_EQ(Resources::LoadCount("UI/Prefab/Tip"), 2);
  EXPECT_EQ(AssetManager::pathAssetsTab["UI/Prefab/Tip"], got[1]);
}

// Follows from the synchronous load not filling the cache: the background request finds nothing
// there and loads again, though it ends up with the same object.
TEST_F(AssetManagerTest, SynchronousThenBackgroundLoadLoadsTwice) {
  auto first = AssetManager::LoadAsset("UI/Prefab/Coin");
  std::shared_ptr<engine::Asset> second;
  AssetManager::LoadAssetAsync("UI/Prefab/Coin", [&](std::shared_ptr<engine::Asset> a) { second = std::move(a); });
  engine->Step(2);
  EXPECT_EQ(Resources::LoadCount("UI/Prefab/Coin"), 2);
  EXPECT_EQ(second, first);
}

// The caller learns of the failure only from the log, and no null entry is left in the cache for
// the path.
TEST_F(AssetManagerTest, MissingResourceInTheBackgroundIsLoggedWithoutACallback) {
  int calls = 0;
  AssetManager::LoadAssetAsync("UI/Prefab/Missing", [&](std::shared_ptr<engine::Asset>) { ++calls; });
  engine->Step(2);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(engine->log().Has(LogLevel::Error, "AssetManager  DoGetAsset can not get asset for path = UI/Prefab/Missing"));
  EXPECT_FALSE(AssetManager::pathAssetsTab.contains("UI/Prefab/Missing"));
}

TEST_F(AssetManagerTest, ThrowingCallbackIsCaughtAndLoggedOnBothPaths) {
  auto thrower = [](std::shared_ptr<engine::Asset>) { throw std::runtime_error("panel broke"); };
  AssetManager::LoadAssetAsync("UI/Prefab/Coin", thrower);
  engine->Step(2);
  EXPECT_EQ(engine->log().Count(LogLevel::Error), 1);
  EXPECT_TRUE(engine->log().HasFragment(LogLevel::Error, "panel broke"));
  // The asset is cached even though its callback threw, which is what makes the next request take
  // the immediate path.
  EXPECT_TRUE(AssetManager::pathAssetsTab.contains("UI/Prefab/Coin"));

  AssetManager::LoadAssetAsync("UI/Prefab/Coin", thrower);  // cached: called at once
  EXPECT_EQ(engine->log().Count(LogLevel::Error), 2);
  int later = 0;
  AssetManager::LoadAssetAsync("UI/Prefab/Tip", [&](std::shared_ptr<engine::Asset>) { ++later; });
  engine->Step(2);
  EXPECT_EQ(later, 1);  // the manager goes on
}

TEST_F(AssetManagerTest, ClearAssetCacheEmptiesItAndTheNextRequestLoadsAgain) {
  AssetManager::LoadAssetAsync("UI/Prefab/Coin", [](std::shared_ptr<engine::Asset>) {});
  engine->Step(2);
  ASSERT_FALSE(AssetManager::pathAssetsTab.empty());
  AssetManager::ClearAssetCache();
  EXPECT_TRUE(AssetManager::pathAssetsTab.empty());
  int calls = 0;
  AssetManager::LoadAssetAsync("UI/Prefab/Coin", [&](std::shared_ptr<engine::Asset>) { ++calls; });
  // Still zero right after the call: the cleared path has gone back to loading in the background.
  EXPECT_EQ(calls, 0);
  engine->Step(2);
  EXPECT_EQ(calls, 1);
  // One load before the clearing and one after it; emptying the cache does not reset this counter.
  EXPECT_EQ(Resources::LoadCount("UI/Prefab/Coin"), 2);
}

TEST_F(AssetManagerTest, DestroyingTheManagerClearsTheCacheAndTheInstance) {
  AssetManager::LoadAssetAsync("UI/Prefab/Coin", [](std::shared_ptr<engine::Asset>) {});
  engine->Step(2);
  // Destruction is finished by the Step that follows. The cache and the instance are static, so
  // they would outlive the component if it did not reset them.
  engine::GameObject::Destroy(&manager->gameObject());
  engine->Step();
  EXPECT_EQ(AssetManager::instance, nullptr);
  EXPECT_TRUE(AssetManager::pathAssetsTab.empty());
}

}  // namespace
}  // namespace cw
