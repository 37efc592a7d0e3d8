// Copies of live objects (GameObject::Instantiate, written by SceneWriter and read back): fields,
// flags and children come along, references inside the copy point into the copy and references
// outside it stay where they were.
#include "platform/serialize/SceneWriter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/object/ObjectRef.h"
#include "platform/resources/Prefab.h"
#include "platform/resources/Resources.h"
#include "platform/serialize/ComponentRegistry.h"
#include "support/HookEvents.h"
#include "support/TestEngine.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

// Log shared by the whole process, which Linker::Awake appends to. Entries outlive a single test,
// so SetUp clears it, and a test that checks its contents clears it again just before the copy.
std::vector<std::string>& Events() { return cw::test::HookEvents(); }

enum class Lane : int { 左 = -1, 中 = 0, 右 = 1 };

}  // namespace

// A specialization has to stand in a namespace that encloses its template, so the unnamed
// namespace is closed before it and reopened after. It must also come before the "lane" field is
// registered below, which is where the names are first needed.
template <>
struct EnumNames<Lane> {
  static constexpr std::string_view type = "Lane";
  static constexpr EnumMember<Lane> members[] = {{Lane::左, "左"}, {Lane::中, "中"}, {Lane::右, "右"}};
};

namespace {

// Has one field of each kind the tests copy: text, number, list, enum, a reference to an object
// and a reference to a component.
class Linker : public Component {
 public:
  std::string tag;
  float speed = 1;
  std::vector<int> lanes;
  Lane lane = Lane::中;
  ObjectRef<GameObject> target;
  ObjectRef<Linker> peer;
  // Logs the tag and, when a target is set, its path. Since the tag is read here, the entry also
  // shows whether the fields were already filled when Awake ran: an untagged Linker without a
  // target logs just ".Awake".
  void Awake() override {
    Events().push_back(tag + ".Awake" + (target ? " target=" + target->transform().GetPath() : std::string()));
  }
};
// Left out of SetUp's registration on purpose, so that a copy meets a component type the registry
// has no entry for.
class Unregistered : public Component {};

class SceneWriterTest : public ::testing::Test {
 protected:
  // GoogleTest builds the fixture, and with it te_, before calling this, so registration happens
  // with an engine already running. It is repeated for each test. A field not listed here would
  // not be known to the registry by name.
  void SetUp() override {
    Events().clear();
    ComponentRegistry::Register<Linker>("Linker")
        .Field("tag", &Linker::tag)
        .Field("speed", &Linker::speed)
        .Field("lanes", &Linker::lanes)
        .Field("lane", &Linker::lane)
        .Field("target", &Linker::target)
        .Field("peer", &Linker::peer);
  }
  cw::test::TestEngine te_{{.packageDir = {}, .useDataDir = false}};
};

TEST_F(SceneWriterTest, ACopyHasTheOriginalsFieldsFlagsTransformsAndChildren) {
  GameObject* original = GameObject::Create("Runner");
  original->set_layer(8);
  original->transform().set_localPosition({1, 2, 3});
  original->transform().set_localEulerAngles({0, 30, 0});
  original->transform().set_localScale({2, 1, 1});
  auto* l = original->AddComponent<Linker>();
  l->tag = "runner";
  l->speed = 4.5f;
  l->lanes = {-1, 0, 1};
  l->lane = Lane::左;
  // A second Linker on the same object, left at its defaults except for the enabled flag. It shows
  // that two components of one type stay apart and keep their order.
  auto* off = original->AddComponent<Linker>();
  off->set_enabled(false);
  GameObject* hidden = GameObject::Create("Hidden", &original->transform());
  hidden->SetActive(false);
  GameObject::Create("Shown", &original->transform());
  // Drops whatever the originals logged while being built, so that the check at the end sees the
  // copy's hooks alone.
  Events().clear();

  GameObject* copy = GameObject::Instantiate(*original);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Runner(Clone)");
  EXPECT_EQ(copy->layer(), 8);
  EXPECT_EQ(copy->transform().localPosition(), Vector3(1, 2, 3));
  EXPECT_NEAR(copy->transform().localEulerAngles().y, 30, 1e-3f);
  EXPECT_EQ(copy->transform().localScale(), Vector3(2, 1, 1));
  auto linkers = copy->GetComponents<Linker>();
  ASSERT_EQ(linkers.size(), 2u);
  EXPECT_EQ(linkers[0]->tag, "runner");
  EXPECT_FLOAT_EQ(linkers[0]->speed, 4.5f);
  EXPECT_EQ(linkers[0]->lanes, (std::vector<int>{-1, 0, 1}));
  EXPECT_EQ(linkers[0]->lane, Lane::左);  // written by member name, read back by it
  EXPECT_EQ(linkers[1]->lane, Lane::中);
  EXPECT_FALSE(linkers[1]->enabled());
  ASSERT_EQ(copy->transform().childCount(), 2);
  EXPECT_EQ(copy->transform().GetChild(0)->gameObject().name(), "Hidden");
  EXPECT_FALSE(copy->transform().GetChild(0)->gameObject().activeSelf());
  // No parent was given, so the copy is a root object and belongs to the active scene.
  EXPECT_EQ(copy->ParentObject(), nullptr);
  EXPECT_EQ(copy->scene(), te_.engine().activeScene());
  // The first entry carries the tag, so the fields were set before Awake. The second comes from
  // the disabled Linker: being disabled does not hold back Awake.
  EXPECT_THAT(Events(), ElementsAre("runner.Awake", ".Awake"));
}

TEST_F(SceneWriterTest, ReferencesInsideTheCopyPointIntoTheCopy) {
  GameObject* root = GameObject::Create("Track");
  GameObject* segA = GameObject::Create("Segment", &root->transform());
  // With two siblings called "Segment", the path "Track/Segment" fits both. References therefore
  // cannot be carried over by name alone: the coin is under the second one, and a search that
  // stopped at the first would miss it.
  GameObject* segB = GameObject::Create("Segment", &root->transform());  // same name as its sibling
  GameObject* coin = GameObject::Create("Coin", &segB->transform());
  GameObject* outside = GameObject::Create("Outside");
  auto* rootLink = root->AddComponent<Linker>();
  rootLink->tag = "root";
  // Points down the tree, to an object that is written after the component holding the reference.
  rootLink->target = coin;
  auto* bLink = segB->AddComponent<Linker>();
  bLink->tag = "b";
  // The one reference that leaves the copied tree.
  bLink->target = outside;
  rootLink->peer = bLink;
  auto* aLink = segA->AddComponent<Linker>();
  aLink->tag = "a";
  // Points up the tree, from a child back to a component on the root. Together with rootLink's
  // references this covers both directions, so links cannot all be resolved in a single pass from
  // parent to child.
  aLink->peer = rootLink;
  aLink->target = root;

  GameObject* copy = GameObject::Instantiate(*root);
  ASSERT_NE(copy, nullptr);
  // Children keep their order in the copy, so index 0 stands for segA and index 1 for segB.
  GameObject& copyA = copy->transform().GetChild(0)->gameObject();
  GameObject& copyB = copy->transform().GetChild(1)->gameObject();
  GameObject& copyCoin = copyB.transform().GetChild(0)->gameObject();
  auto* copyRoot = copy->GetComponent<Linker>();
  EXPECT_EQ(copyRoot->target.Get(), &copyCoin);
  EXPECT_EQ(copyRoot->peer.Get(), copyB.GetComponent<Linker>());
  EXPECT_EQ(copyA.GetComponent<Linker>()->peer.Get(), copyRoot);
  EXPECT_EQ(copyA.GetComponent<Linker>()->target.Get(), copy);
  // Outside the copied tree the reference is kept as it was.
  EXPECT_EQ(copyB.GetComponent<Linker>()->target.Get(), outside);
  // The original is untouched.
  EXPECT_EQ(rootLink->target.Get(), coin);
  EXPECT_EQ(bLink->target.Get(), outside);
}

TEST_F(SceneWriterTest, ACopyOfAChildGoesUnderTheGivenParentWithItsLocalValues) {
  GameObject* holder = GameObject::Create("Holder");
  holder->transform().set_position({0, 10, 0});
  GameObject* item = GameObject::Create("Item", &holder->transform());
  item->transform().set_localPosition({1, 0, 0});
  GameObject* shelf = GameObject::Create("Shelf");
  shelf->transform().set_position({5, 0, 0});

  GameObject* copy = GameObject::Instantiate(*item, &shelf->transform());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->ParentObject(), shelf);
  // The local (1, 0, 0) is kept and added to the shelf's (5, 0, 0), giving (6, 0, 0). Keeping the
  // world position instead would leave the copy at (1, 10, 0).
  EXPECT_EQ(copy->transform().position(), Vector3(6, 0, 0));
  EXPECT_EQ(shelf->transform().childCount(), 1);
}

// The counterpart of the test above: with no parent given, the world placement is kept and not the
// local values, which would put the copy at (1, 0, 0) with scale 1.
TEST_F(SceneWriterTest, ACopyOfAChildAtTheRootStandsWhereTheOriginalStands) {
  GameObject* holder = GameObject::Create("Holder");
  holder->transform().set_position({0, 10, 0});
  holder->transform().set_eulerAngles({0, 90, 0});
  holder->transform().set_localScale({2, 2, 2});
  GameObject* item = GameObject::Create("Item", &holder->transform());
  item->transform().set_localPosition({1, 0, 0});

  GameObject* copy = GameObject::Instantiate(*item);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->ParentObject(), nullptr);
  const Vector3 expected = item->transform().position();  // (0, 10, -2): turned and scaled by the holder
  EXPECT_NEAR(glm::distance(copy->transform().position(), expected), 0.0f, 1e-4f);
  // The item's own local scale is 1 and the 2 comes from the holder. The copy has no parent to
  // inherit it from, so it must carry the factor itself.
  EXPECT_NEAR(glm::distance(copy->transform().lossyScale(), Vector3(2, 2, 2)), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(copy->transform().forward(), item->transform().forward()), 0.0f, 1e-4f);
}

TEST_F(SceneWriterTest, PartsDestroyedThisFrameAreLeftOutAndUnregisteredTypesAreReported) {
  GameObject* original = GameObject::Create("Thing");
  original->AddComponent<Unregistered>();
  auto* going = original->AddComponent<Linker>();
  GameObject* gone = GameObject::Create("Gone", &original->transform());
  GameObject::Create("Kept", &original->transform());
  // No frame runs between these calls and the copy, so the copy has to leave out parts that are
  // merely marked to go.
  GameObject::Destroy(going);
  GameObject::Destroy(gone);

  GameObject* copy = GameObject::Instantiate(*original);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetComponent<Linker>(), nullptr);
  EXPECT_EQ(copy->GetComponent<Unregistered>(), nullptr);
  ASSERT_EQ(copy->transform().childCount(), 1);
  EXPECT_EQ(copy->transform().GetChild(0)->gameObject().name(), "Kept");
  // The unregistered component does not make the copy fail: it is skipped with a warning that
  // names the object.
  EXPECT_TRUE(te_.log().HasFragment(LogLevel::Warning, "Copying \"Thing\": its component"));
}

TEST_F(SceneWriterTest, AnObjectThatIsGoingCanStillBeCopiedWhole) {
  GameObject* original = GameObject::Create("Thing");
  original->AddComponent<Linker>()->tag = "t";
  GameObject::Create("Child", &original->transform());
  // Here the copied object itself is marked, not just a part of it. Its component and child go
  // with it, but they must not be skipped as in the test above, or the copy would come out empty.
  GameObject::Destroy(original);
  GameObject* copy = GameObject::Instantiate(*original);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy->GetComponent<Linker>(), nullptr);
  EXPECT_EQ(copy->transform().childCount(), 1);
  // Runs a frame after the Destroy, to show that the copy does not inherit the original's fate and
  // can still be found by path.
  te_.Step();
  EXPECT_EQ(GameObject::Find("Thing(Clone)/Child"), &copy->transform().GetChild(0)->gameObject());
}

TEST_F(SceneWriterTest, AWrittenEntryReadsLikeATemplateEntry) {
  GameObject* original = GameObject::Create("Panel");
  original->AddComponent<Linker>()->tag = "p";
  // The context is given the root of the tree being written, here the same object that is passed
  // to WriteObject.
  WriteContext ctx{original};
  const Json entry = SceneWriter::WriteObject(*original, ctx);
  EXPECT_EQ(entry["name"], "Panel");
  EXPECT_EQ(entry["components"][0]["type"], "Linker");
  EXPECT_EQ(entry["components"][0]["fields"]["tag"], "p");
  // Feeds the written entry straight into a Prefab, so the writer's output has to be in the form
  // the template reader accepts, without any conversion in between.
  Prefab prefab(entry, "written");
  GameObject* copy = GameObject::Instantiate(prefab);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Panel(Clone)");
  EXPECT_EQ(copy->GetComponent<Linker>()->tag, "p");
}

}  // namespace
}  // namespace engine
