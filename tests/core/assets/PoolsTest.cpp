// The recycle bins: the pools made from "Prefab/Pool", spawning and returning objects, the hard
// limit, stock trimming, and the pools going with the scene they were made in.
#include "core/assets/Pools.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/object/GameObject.h"
#include "platform/object/ObjectRef.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "support/TestEngine.h"

namespace cw {
namespace {

using engine::GameObject;
using engine::LogLevel;
using engine::ObjectRef;
using engine::Quaternion;
using engine::Vector3;

// The pool template with four bins: plain, hard-limited, culled and auto-recycled; then any
// extra bins (each followed by a comma).
std::string PoolTemplate(double cullEvery, const std::string& extraBins = "") {
  // The extra bins are spliced in just before the closing `{"Prefab": null}` entry. That entry has
  // no comma after it, so the list stays valid JSON whether `extraBins` is empty or ends in a
  // comma. It also puts a bin without a prefab into the template, which must add no objects and no
  // errors.
  return R"({"object": {"name": "Pool", "components": [{"type": "Pools", "fields": {
    "cullExcessObjectsInterval": )" +
         std::to_string(cullEvery) + R"(,
    "recycleBinCollection": [
      {"Prefab": {"asset": "UI/Prefab/Coin"}, "InstancesToPreallocate": 2},
      {"Prefab": {"asset": "UI/Prefab/Heart"}, "InstancesToPreallocate": 2, "ImposeHardLimit": true, "HardLimit": 5},
      {"Prefab": {"asset": "UI/Prefab/Spark"}, "InstancesToPreallocate": 10, "CullExcessPrefabs": true,
       "InstancesToMaintainInPool": 5, "CullInterval": 10},
      {"Prefab": {"asset": "UI/Prefab/Puff"}, "InstancesToPreallocate": 1, "AutomaticallyRecycleParticleSystems": true},
      )" + extraBins + R"(
      {"Prefab": null}
    ]}}]}})";
}

// The package is filled first and the engine started on it afterwards, so a test adds or replaces
// templates before it calls `Boot`. The two tests at the end start the engine themselves, because
// `Boot` would write a working pool template over the case they need.
class PoolsTest : public ::testing::Test {
 protected:
  // Each template's object is named like its file, since the tests ask for bins by that name. The
  // Icon child lets a test see that copies bring their children along. Burst has no bin in the
  // standard template; a test that wants it passes one as an extra bin. Start is added first, so
  // it is scene 0, and Level1 is scene 1.
  PoolsTest() {
    for (const char* name : {"Coin", "Heart", "Spark", "Puff"})
      package.AddTemplate(std::string("UI/Prefab/") + name,
                          std::string(R"({"object": {"name": ")") + name + R"(", "children": [{"name": "Icon"}]}})");
    // A heart burst: 0.5 s of emission, each heart living 0.3 s.
    package.AddTemplate("UI/Prefab/Burst", R"({"object": {"name": "Burst", "components": [{"type": "ParticleSystem",
        "fields": {"duration": 0.5, "startLifetime": 0.3, "loop": false}}]}})");
    package.AddScene("Start", R"({"name": "Start", "objects": [{"name": "Holder"}]})");
    package.AddScene("Level1", R"({"name": "Level1", "objects": []})");
  }
  // The engine was opened on the package's directory, so it is shut down while the package still
  // exists.
  ~PoolsTest() override { engine.reset(); }

  // Writes the pool template and starts an engine in the first scene.
  Pools* Boot(double cullEvery = 0, const std::string& extraBins = "") {
    package.AddTemplate("Prefab/Pool", PoolTemplate(cullEvery, extraBins));
    // The pools are first asked for after scene 0 is loaded, so they are made in that scene and
    // belong to it.
    engine = std::make_unique<test::TestEngine>(test::TestEngineOptions{.packageDir = package.path(), .useDataDir = false});
    engine->engine().sceneManager().LoadSceneNow(0);
    return Pools::Instance();
  }
  // The quaternion takes w first, so (1, 0, 0, 0) is no rotation.
  static GameObject* Spawn(const std::string& name) { return Pools::Spawn(name, Vector3(0), Quaternion(1, 0, 0, 0)); }

  test::TestPackage package;
  // Empty until `Boot` or the test itself makes it; nothing can be spawned or logged before that.
  std::unique_ptr<test::TestEngine> engine;
};

TEST_F(PoolsTest, InstanceIsMadeFromThePoolTemplateWithEachBinPreallocated) {
  Pools* pools = Boot();
  ASSERT_NE(pools, nullptr);
  EXPECT_EQ(Pools::Instance(), pools);
  EXPECT_EQ(pools->gameObject().scene()->name(), "Start");
  EXPECT_EQ(pools->BinByName("Coin")->StockCount(), 2);
  EXPECT_EQ(pools->BinByName("Heart")->StockCount(), 2);
  EXPECT_EQ(pools->BinByName("Spark")->StockCount(), 10);
  EXPECT_EQ(pools->BinByName("Nope"), nullptr);

  // Stocked objects are kept as inactive children of the pools object, so the hierarchy can be
  // checked against the bins' own counts.
  int coins = 0;
  for (GameObject* child : pools->gameObject().ChildObjects()) {
    EXPECT_FALSE(child->activeSelf());
    if (child->name() == "Coin") ++coins;
    EXPECT_NE(child->transform().Find("Icon"), nullptr);
  }
  EXPECT_EQ(coins, 2);
  // Coin, Heart, Spark and Puff give 2 + 2 + 10 + 1 = 15 children; the entry with the null prefab
  // adds none.
  EXPECT_EQ(pools->gameObject().transform().childCount(), 2 + 2 + 10 + 1);
  EXPECT_EQ(engine->log().Count(LogLevel::Error), 0);
}

TEST_F(PoolsTest, SpawnPlacesAndActivatesAStockObjectAndDespawnPutsItBack) {
  Pools* pools = Boot();
  const Vector3 where(1, 2, 3);
  // A turn about the y axis: w 0.9 and y 0.3 normalize to an angle of 2 * atan(0.3 / 0.9), about
  // 37 degrees, so a spawn that ignored the rotation would be noticed.
  const Quaternion turn = glm::normalize(Quaternion(0.9f, 0, 0.3f, 0));
  GameObject* coin = Pools::Spawn("Coin", where, turn);
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->name(), "Coin");
  EXPECT_TRUE(coin->activeSelf());
  EXPECT_EQ(coin->transform().parent(), nullptr);
  EXPECT_NEAR(glm::length(coin->transform().position() - where), 0, 1e-5);
  // A quaternion and its negative are the same rotation, so the dot product may come out as 1 or
  // -1.
  EXPECT_NEAR(std::abs(glm::dot(coin->transform().rotation(), turn)), 1, 1e-5);
  EXPECT_EQ(pools->BinByName("Coin")->StockCount(), 1);
  EXPECT_EQ(pools->BinByName("Coin")->SpawnedCount(), 1);

  Pools::Despawn(coin);
  EXPECT_FALSE(coin->activeSelf());
  EXPECT_EQ(coin->transform().parent(), &pools->transform());
  EXPECT_EQ(pools->BinByName("Coin")->StockCount(), 2);
  EXPECT_EQ(pools->BinByName("Coin")->SpawnedCount(), 0);
  EXPECT_EQ(Spawn("Coin"), coin);  // last in, first out
}

// Two of the four coins come from the preallocated stock and two are made on demand. All four are
// kept on return, so the stock ends at 4 and does not shrink back to 2.
TEST_F(PoolsTest, EmptyStockGrowsByOneObjectPerSpawn) {
  Pools* pools = Boot();
  std::vector<GameObject*> out;
  for (int i = 0; i < 4; ++i) out.push_back(Spawn("Coin"));
  for (GameObject* go : out) ASSERT_NE(go, nullptr);
  EXPECT_EQ(pools->BinByName("Coin")->StockCount(), 0);
  EXPECT_EQ(pools->BinByName("Coin")->SpawnedCount(), 4);
  for (GameObject* go : out) Pools::Despawn(go);
  EXPECT_EQ(pools->BinByName("Coin")->StockCount(), 4);
}

// Heart starts with 2 in stock and a limit of 5, so three of the first five spawns make new
// objects. The limit counts objects handed out, so one return allows exactly one more spawn, and
// with the stock otherwise empty that spawn must give back the same object.
TEST_F(PoolsTest, HardLimitRefusesTheSixthSpawnUntilOneComesBack) {
  Pools* pools = Boot();
  std::vector<GameObject*> out;
  for (int i = 0; i < 5; ++i) {
    out.push_back(Spawn("Heart"));
    ASSERT_NE(out.back(), nullptr) << i;
  }
  engine->log().Clear();
  EXPECT_EQ(Spawn("Heart"), nullptr);
  EXPECT_TRUE(engine->log().Lines().empty());  // no log for a full bin
  Pools::Despawn(out[2]);
  EXPECT_EQ(Spawn("Heart"), out[2]);
  EXPECT_EQ(Spawn("Heart"), nullptr);
  for (GameObject* go : out) Pools::Despawn(go);
  EXPECT_EQ(pools->BinByName("Heart")->StockCount(), 5);
}

TEST_F(PoolsTest, DespawnDestroysWhatNoBinManages) {
  Pools* pools = Boot();
  GameObject* coin = Spawn("Coin");
  // The name ties an object to its bin, so a renamed coin is treated like a stranger even though
  // the Coin bin made it.
  coin->set_name("Coin renamed");
  ObjectRef<GameObject> renamed = coin;
  ObjectRef<GameObject> stranger = GameObject::Create("Stranger");
  Pools::Despawn(coin);
  Pools::Despawn(stranger.Get());
  Pools::Despawn(nullptr);
  // Destruction is completed by the step; only then do the references read as empty.
  engine->Step();
  EXPECT_FALSE(renamed);
  EXPECT_FALSE(stranger);
  // The bin started with 2 and the renamed coin never came back to it.
  EXPECT_EQ(pools->BinByName("Coin")->StockCount(), 1);
}

TEST_F(PoolsTest, ObjectReturnedTwiceIsStockedOnce) {
  Pools* pools = Boot();
  GameObject* coin = Spawn("Coin");
  GameObject* other = Spawn("Coin");
  // The delayed return is still pending when the manual one happens, so the same coin is returned
  // twice. Stocked twice, it would make the count 2 and be handed to two callers at once, which
  // the spawns of `a` and `b` would show.
  Pools::DespawnAfterDelay(coin, 0.5f);
  Pools::Despawn(coin);
  engine->Step(60);  // the delayed return comes after the manual one
  Pool* bin = pools->BinByName("Coin");
  EXPECT_EQ(bin->StockCount(), 1);
  EXPECT_EQ(bin->SpawnedCount(), 1);
  GameObject* a = Spawn("Coin");
  GameObject* b = Spawn("Coin");
  EXPECT_EQ(a, coin);
  EXPECT_NE(b, coin);
  EXPECT_NE(b, other);
}

TEST_F(PoolsTest, SpawnByANameWithoutABinIsLoggedAndGivesNothing) {
  Boot();
  EXPECT_EQ(Spawn("Nope"), nullptr);
  EXPECT_TRUE(engine->log().Has(LogLevel::Error, "Pools: no recycle bin is set up for \"Nope\""));
}

// Spark holds 10 and is to keep 5. The first cull takes it to 7, the next one allowed takes it to
// 5, and a further one leaves it there. Eleven seconds of steps get past the bin's own 10 second
// `CullInterval`.
TEST_F(PoolsTest, CullsTrimTheStockGraduallyOncePerInterval) {
  Pools* pools = Boot();  // no cull routine: the bin is culled by hand
  Pool* spark = pools->BinByName("Spark");
  spark->CullExcessObjects();
  EXPECT_EQ(spark->StockCount(), 7);
  spark->CullExcessObjects();  // within the interval: nothing
  EXPECT_EQ(spark->StockCount(), 7);
  engine->Step(60 * 11);
  spark->CullExcessObjects();
  EXPECT_EQ(spark->StockCount(), 5);
  engine->Step(60 * 11);
  spark->CullExcessObjects();
  EXPECT_EQ(spark->StockCount(), 5);
  // The stock count drops as soon as a cull runs, but the culled objects leave the hierarchy only
  // with a step.
  engine->Step();
  EXPECT_EQ(pools->gameObject().transform().childCount(), 2 + 2 + 5 + 1);  // the culled ones are gone

  Pool* coin = pools->BinByName("Coin");  // culling off
  coin->CullExcessObjects();
  EXPECT_EQ(coin->StockCount(), 2);
}

// The first cull happens while the pools are being made, so the stock is already 7 before any
// step. The 25 seconds that follow span two more intervals, enough to reach 5.
TEST_F(PoolsTest, CullRoutineCullsAtCreationAndThenEveryInterval) {
  Pools* pools = Boot(10);
  EXPECT_EQ(pools->BinByName("Spark")->StockCount(), 7);
  engine->Step(60 * 25);
  EXPECT_EQ(pools->BinByName("Spark")->StockCount(), 5);
  EXPECT_EQ(pools->BinByName("Coin")->StockCount(), 2);
}

TEST_F(PoolsTest, DespawnAfterDelayReturnsTheObjectLater) {
  Pools* pools = Boot();
  GameObject* coin = Spawn("Coin");
  Pools::DespawnAfterDelay(coin, 1.0f);
  Pools::DespawnAfterDelay(nullptr, 1.0f);
  engine->Step(30);
  EXPECT_TRUE(coin->activeSelf());
  engine->Step(40);
  EXPECT_FALSE(coin->activeSelf());
  EXPECT_EQ(pools->BinByName("Coin")->StockCount(), 2);

  // An object destroyed while it waits is simply not returned.
  GameObject* doomed = Spawn("Coin");
  Pools::DespawnAfterDelay(doomed, 0.5f);
  // One of the two coins goes for good here, so the stock stays at 1 and the pending return must
  // pass without an error.
  GameObject::Destroy(doomed);
  engine->Step(60);
  EXPECT_EQ(pools->BinByName("Coin")->StockCount(), 1);
  EXPECT_EQ(engine->log().Count(LogLevel::Error), 0);
}

TEST_F(PoolsTest, AutomaticRecyclingWithoutAParticleEffectIsLogged) {
  Boot();
  // Puff's template has no particle system to wait for. The spawn still succeeds; only the
  // automatic return is impossible, and the log names the object.
  EXPECT_NE(Spawn("Puff"), nullptr);
  EXPECT_TRUE(engine->log().HasFragment(LogLevel::Error, "Puff"));
}

TEST_F(PoolsTest, AutomaticRecyclingReturnsAParticleEffectOnceItHasPlayedOut) {
  Pools* pools = Boot(0, R"({"Prefab": {"asset": "UI/Prefab/Burst"}, "AutomaticallyRecycleParticleSystems": true},)");
  ObjectRef<GameObject> burst = Spawn("Burst");
  ASSERT_TRUE(burst);
  EXPECT_TRUE(burst->activeSelf());
  // The Burst bin gives no preallocation count, so the stock is read here instead of assumed.
  const int stock = pools->BinByName("Burst")->StockCount();
  // A heart emitted at the end of the 0.5 s lives until 0.8 s. The checks at 0.7 s and 0.9 s lie
  // on either side of that, so a return at the end of emission alone would fail the first one.
  const double spawnedAt = engine::Time::time();
  while (engine::Time::time() - spawnedAt < 0.7) engine->Step();
  EXPECT_TRUE(burst->activeSelf()) << "still playing its last hearts";
  while (engine::Time::time() - spawnedAt < 0.9) engine->Step();
  EXPECT_FALSE(burst->activeSelf());
  EXPECT_EQ(pools->BinByName("Burst")->StockCount(), stock + 1);
  EXPECT_FALSE(engine->log().HasFragment(LogLevel::Error, "Burst"));
}

TEST_F(PoolsTest, SpawnAndDespawnCallbacksGetTheObject) {
  Pools* pools = Boot();
  std::vector<std::string> calls;
  Pool* coin = pools->BinByName("Coin");
  coin->AddOnSpawned([&](GameObject* go) { calls.push_back("spawned " + go->name()); });
  coin->AddOnSpawned([&](GameObject*) { calls.push_back("spawned again"); });
  // The active state is recorded inside the callback to pin the order: the object is switched off
  // before the despawn callbacks run.
  coin->AddOnDespawned([&](GameObject* go) { calls.push_back(std::string("despawned ") + (go->activeSelf() ? "active" : "inactive")); });
  GameObject* go = Spawn("Coin");
  Pools::Despawn(go);
  EXPECT_EQ(calls, (std::vector<std::string>{"spawned Coin", "spawned again", "despawned inactive"}));
}

TEST_F(PoolsTest, PoolsGoWithTheSceneAndTheNextUseMakesFreshOnes) {
  Pools* first = Boot();
  // The id is saved while the first pools are alive, because new pools could be given the same
  // address and a pointer comparison would prove nothing.
  const int firstId = first->GetInstanceID();
  ObjectRef<GameObject> handedOut = Spawn("Coin");
  ObjectRef<GameObject> stocked = &first->transform().GetChild(0)->gameObject();

  engine->engine().sceneManager().LoadSceneAsync(1);
  engine->Step();
  ASSERT_EQ(engine->engine().activeScene()->name(), "Level1");
  // The spawned coin was a root object of the old scene, so it goes along with the stocked ones.
  EXPECT_FALSE(handedOut);
  EXPECT_FALSE(stocked);

  Pools* second = Pools::Instance();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second->GetInstanceID(), firstId);
  EXPECT_EQ(second->gameObject().scene()->name(), "Level1");
  EXPECT_EQ(second->BinByName("Coin")->StockCount(), 2);
  EXPECT_EQ(second->BinByName("Coin")->SpawnedCount(), 0);
  EXPECT_NE(Spawn("Coin"), nullptr);
}

TEST_F(PoolsTest, AnObjectBackFromAPoolThatWentWithItsSceneIsDestroyedNotAdopted) {
  Boot();
  // Flying on the interface, which outlives the scene, as the coin burst's coins do.
  GameObject* ui = GameObject::Create("UI");
  // The coin survives the scene change only because it hangs under this kept object.
  GameObject::DontDestroyOnLoad(ui);
  ObjectRef<GameObject> flying = Spawn("Coin");
  flying->transform().SetParent(&ui->transform(), false);
  engine->engine().sceneManager().LoadSceneAsync(1);
  engine->Step();
  ASSERT_EQ(engine->engine().activeScene()->name(), "Level1");
  ASSERT_TRUE(flying);

  Pools::Despawn(flying.Get());
  engine->Step();
  EXPECT_FALSE(flying);
  // `Live` reports existing pools without making any, so it can show that the return created none;
  // `Instance` would make them.
  EXPECT_EQ(Pools::Live(), nullptr);  // no pools made just to take it in
  // The next scene's bins hold what they made, whatever came back from the last one.
  Pools* next = Pools::Instance();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->BinByName("Coin")->StockCount(), 2);
  ObjectRef<GameObject> again = Spawn("Coin");
  flying = Spawn("Coin");
  flying->transform().SetParent(&ui->transform(), false);
  // Second round: this time the new scene's pools already exist when the old coin comes back. Its
  // name matches their Coin bin, yet it must be destroyed and leave both counts as they were.
  engine->engine().sceneManager().LoadSceneAsync(1);
  engine->Step();
  Pools* third = Pools::Instance();
  Pools::Despawn(flying.Get());
  engine->Step();
  EXPECT_FALSE(flying);
  EXPECT_EQ(third->BinByName("Coin")->StockCount(), 2);
  EXPECT_EQ(third->BinByName("Coin")->SpawnedCount(), 0);
}

TEST_F(PoolsTest, PoolTemplateWithoutPoolsLeavesNoCopiesBehind) {
  package.AddTemplate("Prefab/Pool", R"({"object": {"name": "Pool"}})");
  engine = std::make_unique<test::TestEngine>(test::TestEngineOptions{.packageDir = package.path(), .useDataDir = false});
  engine->engine().sceneManager().LoadSceneNow(0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Spawn("Coin"), nullptr);
  EXPECT_TRUE(engine->log().Has(LogLevel::Error, "Pools: the pool template \"Prefab/Pool\" carries no Pools component"));
  // The step lets pending destruction finish, so a template copy left in the scene by any of the
  // three attempts would show up as an extra root.
  engine->Step();
  EXPECT_EQ(engine->engine().activeScene()->rootCount(), 1);  // only the scene's own Holder
}

TEST_F(PoolsTest, MissingPoolTemplateIsLoggedAndNothingSpawns) {
  engine = std::make_unique<test::TestEngine>(test::TestEngineOptions{.packageDir = package.path(), .useDataDir = false});
  EXPECT_EQ(Pools::Instance(), nullptr);
  EXPECT_TRUE(engine->log().HasFragment(LogLevel::Error, "Prefab/Pool"));
  EXPECT_EQ(Spawn("Coin"), nullptr);
  EXPECT_EQ(Spawn("Coin"), nullptr);
  // `Instance` and both spawns ran into the missing template, yet together they may log a single
  // error.
  EXPECT_EQ(engine->log().Count(LogLevel::Error), 1);  // said once, not at every coin
  // The name matches a bin of the usual template, but without pools a despawn can only destroy the
  // object.
  GameObject* loose = GameObject::Create("Coin");
  ObjectRef<GameObject> ref = loose;
  Pools::Despawn(loose);  // no pools: nothing manages it
  engine->Step();
  EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace cw
