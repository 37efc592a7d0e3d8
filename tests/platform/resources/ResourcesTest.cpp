// Resources: assets by resource path under the packaged Resources folder, one object per path
// while it lives, paths that would leave the folder refused, asynchronous loads on the next frame.
#include "platform/resources/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/resources/JsonFileCache.h"
#include "platform/resources/Prefab.h"
#include "platform/resources/TextAsset.h"
#include "platform/scene/SceneManager.h"
#include "platform/serialize/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "support/TestEngine.h"

namespace engine {
namespace {

// Runs Resources against a small package that SetUp writes to disk, then starts an engine on it. A
// load goes from a path without extension to a file under Resources, through the loader for the
// asset type, to a shared object that later loads of the path return while it is held. Tests drop
// their pointers and call UnloadUnusedAssets to force a fresh load, and clear the log before
// checks that must see only their own messages. Asynchronous requests finish inside Step.
class Curve : public Asset {
 public:
  std::string points;
};

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pkg_.AddTemplate("Prefab/Coin", R"({"object": {"name": "Coin"}})");
    pkg_.AddFile("Resources/Texts/hello.txt", "hello");
    // The explicit length of 3 keeps the zero byte and what follows it. Built from the literal
    // alone, the string would end at the zero and hold one byte.
    pkg_.AddFile("Resources/Config/Level.bytes", std::string("\x01\x00\xff", 3));
    // Sits beside the Resources folder, where "../secret" leads, so a load that climbed out would
    // find a real file and not merely miss.
    pkg_.AddFile("secret.txt", "do not read");
    te_ = std::make_unique<cw::test::TestEngine>(cw::test::TestEngineOptions{.packageDir = pkg_.path(), .useDataDir = false});
  }
  // Declared before te_ so that it is destroyed after it: the engine goes first, then the package
  // it was given.
  cw::test::TestPackage pkg_;
  std::unique_ptr<cw::test::TestEngine> te_;
};

TEST_F(ResourcesTest, AssetsLoadByPathWithoutExtension) {
  auto coin = Resources::Load<Prefab>("Prefab/Coin");
  ASSERT_TRUE(coin);
  EXPECT_EQ(coin->name(), "Coin");
  EXPECT_EQ(coin->resourcePath(), "Prefab/Coin");
  EXPECT_EQ(coin->file(), (pkg_.path() / "Resources" / "Prefab" / "Coin.json").string());

  auto hello = Resources::Load<TextAsset>("Texts/hello");
  ASSERT_TRUE(hello);
  EXPECT_EQ(hello->text, "hello");
  EXPECT_EQ(hello->name(), "hello");
  auto level = Resources::Load<TextAsset>("Config/Level");
  ASSERT_TRUE(level);
  EXPECT_EQ(level->bytes(), (std::vector<std::uint8_t>{1, 0, 255}));

  EXPECT_FALSE(Resources::Load<Prefab>("Texts/hello"));  // no template there
  EXPECT_FALSE(Resources::Load("Prefab/Nothing"));
  // The count goes up for a load that finds nothing, too.
  EXPECT_EQ(Resources::LoadCount("Prefab/Nothing"), 1);
}

TEST_F(ResourcesTest, APathGivesTheSameObjectWhileItLives) {
  auto a = Resources::Load<Prefab>("Prefab/Coin");
  auto b = Resources::Load<Prefab>("Prefab/Coin");
  EXPECT_EQ(a, b);
  // The id is copied out because the object is about to go. Comparing addresses later would prove
  // little, since a new object may be given the old one's memory.
  const int id = a->GetInstanceID();
  a.reset();
  b.reset();
  Resources::UnloadUnusedAssets();
  auto c = Resources::Load<Prefab>("Prefab/Coin");
  ASSERT_TRUE(c);
  EXPECT_NE(c->GetInstanceID(), id);
  // Counts calls, not objects made: the second load returned the object already alive and is still
  // one of the three.
  EXPECT_EQ(Resources::LoadCount("Prefab/Coin"), 3);
}

TEST_F(ResourcesTest, LiveAssetsAreCountedWhileSomeoneHoldsThem) {
  // Measured against a starting count, so assets alive before the test do not matter.
  const int before = Resources::LiveAssetCount();
  auto coin = Resources::Load<Prefab>("Prefab/Coin");
  auto again = Resources::Load<Prefab>("Prefab/Coin");
  auto hello = Resources::Load<TextAsset>("Texts/hello");
  EXPECT_FALSE(Resources::Load("Prefab/Nothing"));
  // Four loads add only two: both Coin loads share one object, and the missing path adds none.
  EXPECT_EQ(Resources::LiveAssetCount(), before + 2);
  coin.reset();
  EXPECT_EQ(Resources::LiveAssetCount(), before + 2);  // still held
  again.reset();
  EXPECT_EQ(Resources::LiveAssetCount(), before + 1);  // gone, though its cache entry is not swept yet
  hello.reset();
  EXPECT_EQ(Resources::LiveAssetCount(), before);
}

TEST_F(ResourcesTest, TypedAndUntypedLoadsShareTheObject) {
  auto any = Resources::Load("Prefab/Coin");
  ASSERT_TRUE(any);
  // With no type asked for, the file found decides which asset class is made.
  EXPECT_NE(std::dynamic_pointer_cast<Prefab>(any), nullptr);
  EXPECT_EQ(Resources::Load<Prefab>("Prefab/Coin"), any);
  // The other order from the Coin case: here the typed load comes first and the untyped one must
  // find its object.
  auto text = Resources::Load<TextAsset>("Texts/hello");
  EXPECT_EQ(Resources::Load("Texts/hello"), text);
}

TEST_F(ResourcesTest, PathsThatWouldLeaveTheResourcesFolderAreRefused) {
  for (const char* path : {"../secret", "/etc/passwd", "Texts/../../secret", "..", "", "Texts\\hello", "Texts/../../../etc/passwd"}) {
    SCOPED_TRACE(path);
    // Cleared on each pass, so the warning found below belongs to this path and not to an earlier
    // one.
    te_->log().Clear();
    EXPECT_FALSE(Resources::Load<TextAsset>(path));
    EXPECT_TRUE(te_->log().Has(LogLevel::Warning, "Resources: refused resource path \"" + std::string(path) + "\""));
  }
  // A harmless dot inside the folder is fine.
  EXPECT_TRUE(Resources::Load<TextAsset>("Texts/./hello"));
}

TEST_F(ResourcesTest, ABrokenFileIsReportedAndGivesNothing) {
  // The two files fail at different stages: this one is cut off and does not parse, while NoObject
  // parses but lacks the "object" key, so its error points at the root, "/".
  pkg_.AddTemplate("Prefab/Broken", "{\"object\": ");
  pkg_.AddTemplate("Prefab/NoObject", R"({"name": "x"})");
  EXPECT_FALSE(Resources::Load<Prefab>("Prefab/Broken"));
  EXPECT_TRUE(te_->log().HasFragment(LogLevel::Error, "Resources: cannot load " +
                                                          (pkg_.path() / "Resources" / "Prefab" / "Broken.json").string() +
                                                          ": not valid JSON: "));
  EXPECT_FALSE(Resources::Load<Prefab>("Prefab/NoObject"));
  EXPECT_TRUE(te_->log().HasFragment(LogLevel::Error, "NoObject.json: /: expected a template {\"object\": {...}}"));
}

// Parsed templates are kept between loads; each load still reads the file as it is now.
TEST_F(ResourcesTest, ATemplateChangedBetweenLoadsIsReadAsItIsNow) {
  const std::string error = "Resources: cannot load " + (pkg_.path() / "Resources" / "Prefab" / "Coin.json").string() + ": ";
  struct Case {
    const char* what;
    const char* text;  // null: the file removed
    const char* name;  // null: the load fails
    // When null, the log is not checked, so the "removed" case shows only that the load gives
    // nothing.
    const char* logged;
  };
  // The order matters, as each case rewrites the file the one before it left. "Cion" is as long as
  // "Coin", so file size alone cannot reveal that change, and "mended" shows that a failed parse
  // does not stick to the path.
  const Case cases[] = {
      {"the same name, the same length", R"({"object": {"name": "Cion"}})", "Cion", nullptr},
      {"a longer text", R"({"object": {"name": "Gold coin"}})", "Gold coin", nullptr},
      {"broken", R"({"object": {"name": )", nullptr, "not valid JSON: "},
      {"mended", R"({"object": {"name": "Coin"}})", "Coin", nullptr},
      {"not a template", R"({"name": "Coin"})", nullptr, "/: expected a template {\"object\": {...}}"},
      {"removed", nullptr, nullptr, nullptr},
      {"back again", R"({"object": {"name": "Coin"}})", "Coin", nullptr},
  };
  ASSERT_TRUE(Resources::Load<Prefab>("Prefab/Coin"));  // parsed and kept
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto file = pkg_.path() / "Resources" / "Prefab" / "Coin.json";
    if (c.text) pkg_.AddTemplate("Prefab/Coin", c.text);
    else std::filesystem::remove(file);
    // The prefab of the previous pass is already out of scope. Were it still held, the load would
    // return that living object and the new text would go unseen.
    Resources::UnloadUnusedAssets();
    te_->log().Clear();
    auto prefab = Resources::Load<Prefab>("Prefab/Coin");
    if (c.name) {
      ASSERT_TRUE(prefab);
      EXPECT_EQ(prefab->name(), c.name);
      EXPECT_EQ(prefab->entry()["name"], c.name);
    } else {
      EXPECT_FALSE(prefab);
    }
    if (c.logged) {
      EXPECT_TRUE(te_->log().HasFragment(LogLevel::Error, error + c.logged)) << c.logged;
    }
  }
}

TEST_F(ResourcesTest, ATemplatePlacedManyTimesIsParsedOnceAndEachCopyIsItsOwn) {
  pkg_.AddTemplate("Prefab/Gate", R"({"object": {"name": "Gate", "children": [{"name": "Post"}]}})");
  const long long before = JsonFileCache::ParseCount();
  std::vector<GameObject*> gates;
  for (int i = 0; i < 5; ++i) {
    auto prefab = Resources::Load<Prefab>("Prefab/Gate");
    ASSERT_TRUE(prefab);
    gates.push_back(GameObject::Instantiate(*prefab));
    prefab.reset();
    Resources::UnloadUnusedAssets();  // nothing holds it between two placements
  }
  // Five loads cost one parse although the prefab was released after each placement, so the parsed
  // text outlives the asset made from it.
  EXPECT_EQ(JsonFileCache::ParseCount() - before, 1);
  // Renames the child in the first copy only. If the copies shared objects, the loop below would
  // no longer find "Post" in the others.
  gates[0]->transform().Find("Post")->gameObject().set_name("Moved");
  for (size_t i = 1; i < gates.size(); ++i) EXPECT_TRUE(gates[i]->transform().Find("Post")) << i;
}

TEST_F(ResourcesTest, ALoaderCanBeAddedForAnAssetType) {
  pkg_.AddFile("Resources/Curves/jump.curve", "0 1 0");
  // The loader gets the full file path, extension included, and stores the file name as points, so
  // the test can tell which file it was handed. It does not set the resource path; the check on
  // resourcePath below shows that Resources does so.
  Resources::RegisterLoader(typeid(Curve), {".curve"}, [](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<Asset> {
    auto c = std::make_shared<Curve>();
    c->points = file.filename().string();
    return c;
  });
  auto curve = Resources::Load<Curve>("Curves/jump");
  ASSERT_TRUE(curve);
  EXPECT_EQ(curve->points, "jump.curve");
  EXPECT_EQ(curve->resourcePath(), "Curves/jump");
}

TEST_F(ResourcesTest, AnAsyncLoadCompletesAtTheStartOfTheNextFrame) {
  auto request = Resources::LoadAsync<TextAsset>("Texts/hello");
  EXPECT_FALSE(request->isDone());
  EXPECT_EQ(request->path(), "Texts/hello");
  bool called = false;
  request->OnCompleted([&] { called = true; });
  EXPECT_FALSE(called);
  te_->Step();
  EXPECT_TRUE(request->isDone());
  EXPECT_TRUE(called);
  ASSERT_TRUE(request->asset());
  EXPECT_EQ(std::dynamic_pointer_cast<TextAsset>(request->asset())->text, "hello");
  // The request still holds the asset, so a direct load of the same path gives the same object.
  EXPECT_EQ(request->asset(), Resources::Load<TextAsset>("Texts/hello"));

  // Requests that can give nothing still finish, so a waiter does not hang, but it must check
  // asset() as well as isDone().
  auto refused = Resources::LoadAsync("../secret");
  auto missing = Resources::LoadAsync("Texts/none");
  te_->Step();
  EXPECT_TRUE(refused->isDone());
  EXPECT_FALSE(refused->asset());
  EXPECT_TRUE(missing->isDone());
  EXPECT_FALSE(missing->asset());
}

// Asks for a load while a scene is being loaded at the start of a frame, and looks at the end of
// that same frame whether it is done.
class EarlyAsker : public Component {
 public:
  std::shared_ptr<ResourceRequest> request;
  long long askedIn = -1, doneIn = -1;
  void Awake() override {
    request = Resources::LoadAsync<TextAsset>("Texts/hello");
    askedIn = Time::frameCount();
  }
  void LateUpdate() override {
    // The test for a negative value keeps the first frame in which the request was done; later
    // frames would otherwise overwrite it.
    if (doneIn < 0 && request->isDone()) doneIn = Time::frameCount();
  }
};

TEST_F(ResourcesTest, ALoadAskedForAtTheStartOfAFrameStillWaitsForTheNextOne) {
  // The scene names the component by this string, so the type has to be registered before the
  // scene is loaded.
  ComponentRegistry::Register<EarlyAsker>("EarlyAsker");
  pkg_.AddScene("Level", R"({"name": "Level", "objects": [{"name": "Asker", "components": [{"type": "EarlyAsker"}]}]})");
  ASSERT_TRUE(te_->engine().sceneManager().LoadBuildList(pkg_.path() / "Scenes"));
  te_->engine().sceneManager().LoadSceneAsync(0);
  te_->Step(3);
  auto* asker = GameObject::Find("Asker")->GetComponent<EarlyAsker>();
  EXPECT_EQ(asker->askedIn, 1);
  // Awake asks in frame 1, and LateUpdate of that frame still finds the request open. The start of
  // frame 2 completes it, so its LateUpdate records 2. A request served in the same pass that
  // loaded the scene would record 1.
  EXPECT_EQ(asker->doneIn, 2);
}

}  // namespace
}  // namespace engine
