// SceneReader: objects built from scene and template entries, references resolved before any
// hook runs, template instances with overrides, and files with errors refused whole.
#include "platform/serialize/SceneReader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/object/LayerMask.h"
#include "platform/object/ObjectRef.h"
#include "platform/resources/Prefab.h"
#include "platform/resources/Resources.h"
#include "platform/resources/TextAsset.h"
#include "platform/scene/Scene.h"
#include "platform/serialize/ComponentRegistry.h"
#include "support/HookEvents.h"
#include "support/TestEngine.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Feeds scene and template JSON to SceneReader and checks the objects, references, hook calls and
// error texts that result. A test first writes its templates and assets into the package, then
// calls StartEngine, which also registers the component types, and then Read, which builds into a
// new scene. Probe's hooks append to one shared list of events, and Take returns that list and
// empties it, so a check sees only the hooks run since the previous one. Tests of refused files
// also compare object counts, to show that nothing half built remains.
std::vector<std::string>& Events() { return cw::test::HookEvents(); }

// Has one field of each kind the tests need: plain values, a reference to an object, one to a
// component, and two assets. Its hooks record themselves under the tag, so a tag set in the JSON
// tells which instance ran.
class Probe : public Component {
 public:
  std::string tag;
  int count = 0;
  ObjectRef<GameObject> target;
  ObjectRef<Probe> peer;
  std::shared_ptr<TextAsset> text;
  // Left out of what Awake records. It is here for the template that names itself through a field.
  std::shared_ptr<Prefab> prefab;
  // What Awake saw: the references and the peer's data must already be in place.
  void Awake() override {
    // Only references that are set add text, so a bare "x.Awake" also proves that target, peer and
    // text were empty.
    std::string seen = tag + ".Awake";
    if (target) seen += " target=" + target->name();
    // The peer's count is included to show that its fields were already read, not just that the
    // peer exists.
    if (peer) seen += " peer=" + peer->tag + "/" + std::to_string(peer->count);
    if (text) seen += " text=" + text->text;
    Events().push_back(seen);
  }
  void OnEnable() override { Events().push_back(tag + ".OnEnable"); }
  void OnDestroy() override { Events().push_back(tag + ".OnDestroy"); }
};
// Has no fields. It serves as a registered type that is the wrong one, where a Probe is looked for
// or where an object carries only a Probe.
class Plain : public Component {};

// Parses the text directly and not through a file, so the test of overly deep files calls
// ReadSceneFile instead of Read.
Json Parse(const std::string& text) { return Json::parse(text); }

class SceneReaderTest : public ::testing::Test {
 protected:
  // The list is shared by all tests here, and hooks run while an earlier test was torn down may
  // have left entries in it.
  void SetUp() override { Events().clear(); }
  // The test's types are registered once its engine exists, as a program's are.
  void StartEngine() {
    // Kept out of SetUp so that a test can fill the package before the engine starts on it.
    te_ = std::make_unique<cw::test::TestEngine>(cw::test::TestEngineOptions{.packageDir = pkg_.path(), .useDataDir = false});
    // The strings given here are the keys that "fields" accepts in the JSON, and they appear again
    // in error paths such as /fields/count.
    ComponentRegistry::Register<Probe>("Probe")
        .Field("tag", &Probe::tag)
        .Field("count", &Probe::count)
        .Field("target", &Probe::target)
        .Field("peer", &Probe::peer)
        .Field("text", &Probe::text)
        .Field("prefab", &Probe::prefab);
    ComponentRegistry::Register<Plain>("Plain");
  }
  // Reads a scene document into a fresh scene made for the test.
  bool Read(const std::string& json, std::string& error) {
    // Each call makes another scene and keeps the earlier ones, so a test may read several
    // documents in a row. A failed read also moves scene_ to its own scene, so pointers to earlier
    // objects have to be fetched before the next call.
    scenes_.push_back(std::make_unique<Scene>("Test", -1, ""));
    scene_ = scenes_.back().get();
    // "test.json" is no file on disk, only the name the reader puts in front of its error
    // messages.
    return SceneReader::ReadScene(Parse(json), "test.json", *scene_, error);
  }
  std::vector<std::string> Take() { return std::exchange(Events(), {}); }

  cw::test::TestPackage pkg_;
  std::unique_ptr<cw::test::TestEngine> te_;
  std::vector<std::unique_ptr<Scene>> scenes_;  // kept while the engine lives: objects point at them
  Scene* scene_ = nullptr;
};

TEST_F(SceneReaderTest, ObjectsGetTheirNamesFlagsTransformsAndChildrenInOrder) {
  StartEngine();
  std::string error;
  // A layer may be given by name or by number. The second top object is an empty entry, to show
  // that every key may be left out.
  ASSERT_TRUE(Read(R"({"name": "Test", "objects": [
      {"name": "UIRoot", "layer": "UI", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
       "children": [{"name": "First", "layer": 8}, {"name": "Second", "active": false}, {"name": "Third"}]},
      {}]})",
                   error))
      << error;
  ASSERT_EQ(scene_->rootCount(), 2);
  GameObject* root = scene_->GetRootGameObjects()[0];
  EXPECT_EQ(root->name(), "UIRoot");
  EXPECT_EQ(root->layer(), LayerMask::NameToLayer("UI"));
  EXPECT_EQ(root->transform().localPosition(), Vector3(1, 2, 3));
  // A turn of 90 degrees about y swings forward from the z axis to the x axis, so its x becomes 1.
  // The comparison allows for rounding in the rotation.
  EXPECT_NEAR(root->transform().forward().x, 1, 1e-5f);
  EXPECT_EQ(root->transform().localScale(), Vector3(2, 2, 2));
  ASSERT_EQ(root->transform().childCount(), 3);
  EXPECT_EQ(root->transform().GetChild(0)->gameObject().name(), "First");
  EXPECT_EQ(root->transform().GetChild(0)->gameObject().layer(), 8);
  EXPECT_FALSE(root->transform().GetChild(1)->gameObject().activeSelf());
  EXPECT_EQ(root->transform().GetChild(2)->gameObject().name(), "Third");
  // Children belong to the scene as well, even though only top objects count as its roots.
  EXPECT_EQ(root->transform().GetChild(1)->gameObject().scene(), scene_);
  EXPECT_EQ(scene_->GetRootGameObjects()[1]->name(), "GameObject");  // the defaults
}

TEST_F(SceneReaderTest, ReferencesAreResolvedBeforeAnyAwakeEvenToLaterObjects) {
  pkg_.AddFile("Resources/Texts/hello.txt", "hi");
  StartEngine();
  std::string error;
  // A stands first yet points at B and at B's child, so references cannot be resolved while
  // objects are being made one by one. "peer" names an object, but the field receives the Probe on
  // it.
  ASSERT_TRUE(Read(R"({"name": "Test", "objects": [
      {"name": "A", "components": [{"type": "Probe", "fields": {
         "tag": "a", "target": {"ref": "B/Leaf"}, "peer": {"ref": "B"}, "text": {"asset": "Texts/hello"}}}]},
      {"name": "B", "components": [{"type": "Probe", "fields": {"tag": "b", "count": 7, "target": {"ref": "A"}}}],
       "children": [{"name": "Leaf"}]}]})",
                   error))
      << error;
  // "peer=b/7" in the first entry shows that B's fields were filled before A woke. Each component
  // then gets Awake and OnEnable together; the reader does not wake all of them before enabling
  // the first.
  EXPECT_THAT(Take(), ElementsAre("a.Awake target=Leaf peer=b/7 text=hi", "a.OnEnable", "b.Awake target=A", "b.OnEnable"));
  auto* a = scene_->GetRootGameObjects()[0]->GetComponent<Probe>();
  EXPECT_EQ(a->peer.Get(), scene_->GetRootGameObjects()[1]->GetComponent<Probe>());
}

TEST_F(SceneReaderTest, InactiveObjectsWaitAndDisabledComponentsWakeWithoutEnabling) {
  StartEngine();
  std::string error;
  // Two switches with different effects: an inactive object holds back all hooks of its
  // components, while a disabled component loses only OnEnable.
  ASSERT_TRUE(Read(R"({"name": "Test", "objects": [
      {"name": "Off", "active": false, "components": [{"type": "Probe", "fields": {"tag": "off"}}]},
      {"name": "On", "components": [{"type": "Probe", "enabled": false, "fields": {"tag": "disabled"}}],
       "children": [{"name": "Under", "components": [{"type": "Probe", "fields": {"tag": "under"}}]}]}]})",
                   error))
      << error;
  // "under" is enabled although a component on its parent is disabled, since that flag concerns
  // the one component and not the objects below it.
  EXPECT_THAT(Take(), ElementsAre("disabled.Awake", "under.Awake", "under.OnEnable"));
  // The hooks held back run inside this call; no frame is stepped before the check.
  scene_->GetRootGameObjects()[0]->SetActive(true);
  EXPECT_THAT(Take(), ElementsAre("off.Awake", "off.OnEnable"));
  EXPECT_FALSE(scene_->GetRootGameObjects()[1]->GetComponent<Probe>()->enabled());
}

TEST_F(SceneReaderTest, TemplateInstancesTakeOverridesAndKeepTheirReferencesInside) {
  // The reference starts with the template's own top name, Coin. It must keep working when an
  // instance is renamed to Coin1 or Coin2.
  pkg_.AddTemplate("Prefab/Coin", R"({"object": {"name": "Coin", "position": [0, 0, 5],
      "components": [{"type": "Probe", "fields": {"tag": "coin", "target": {"ref": "Coin/Shine"}}}],
      "children": [{"name": "Shine"}]}})");
  StartEngine();
  std::string error;
  // Coin1 replaces the position and Coin2 does not, so the two show a value overridden and a value
  // inherited from the same template.
  ASSERT_TRUE(Read(R"({"name": "Test", "objects": [
      {"name": "Row", "children": [
        {"template": "Prefab/Coin", "name": "Coin1", "position": [1, 0, 0]},
        {"template": "Prefab/Coin", "name": "Coin2", "active": false, "layer": "Road"}]}]})",
                   error))
      << error;
  Transform& row = scene_->GetRootGameObjects()[0]->transform();
  ASSERT_EQ(row.childCount(), 2);
  GameObject& coin1 = row.GetChild(0)->gameObject();
  GameObject& coin2 = row.GetChild(1)->gameObject();
  EXPECT_EQ(coin1.name(), "Coin1");
  EXPECT_EQ(coin1.transform().localPosition(), Vector3(1, 0, 0));
  EXPECT_EQ(coin2.transform().localPosition(), Vector3(0, 0, 5));  // the template's own
  EXPECT_FALSE(coin2.activeSelf());
  EXPECT_EQ(coin2.layer(), LayerMask::NameToLayer("Road"));
  // Each instance points at its own child.
  EXPECT_EQ(coin1.GetComponent<Probe>()->target.Get(), &coin1.transform().Find("Shine")->gameObject());
  EXPECT_EQ(coin2.GetComponent<Probe>()->target.Get(), &coin2.transform().Find("Shine")->gameObject());
  // Only one pair of hooks: Coin2 was made inactive by its entry, so its Probe has not woken.
  EXPECT_THAT(Take(), ElementsAre("coin.Awake target=Shine", "coin.OnEnable"));
}

// A sign: a Probe on the top pointing at its board, and one on the board's face.
constexpr const char* kSign = R"({"object": {"name": "Sign",
    "components": [{"type": "Probe", "fields": {"tag": "sign", "count": 1, "target": {"ref": "Sign/Board"}}}, {"type": "Plain"}],
    "children": [{"name": "Board", "children": [{"name": "Face", "components": [{"type": "Probe", "fields": {"tag": "face"}}]}]}]}})";

TEST_F(SceneReaderTest, OverridesSetFieldsOfAnInstancesPartsByChildPathAndType) {
  pkg_.AddTemplate("Prefab/Sign", kSign);
  StartEngine();
  std::string error;
  // Leaving "child" out and giving it as an empty string both mean the top of the instance. Any
  // other value is a path below the top that does not include the top's own name.
  ASSERT_TRUE(Read(R"({"name": "Test", "objects": [
      {"template": "Prefab/Sign", "name": "Plus5", "overrides": [{"type": "Probe", "fields": {"tag": "+5", "count": 5}}]},
      {"template": "Prefab/Sign", "name": "Times2", "overrides": [
        {"child": "", "type": "Probe", "fields": {"count": 2}},
        {"child": "Board/Face", "type": "Probe", "enabled": false, "fields": {"tag": "x2"}}]},
      {"template": "Prefab/Sign", "name": "Plain"}]})",
                   error))
      << error;
  const auto roots = scene_->GetRootGameObjects();
  ASSERT_EQ(roots.size(), 3u);
  // Follows the result of Find without a null check, so it suits only instances that have
  // Board/Face.
  auto face = [](GameObject* go) { return go->transform().Find("Board/Face")->gameObject().GetComponent<Probe>(); };
  EXPECT_EQ(roots[0]->GetComponent<Probe>()->tag, "+5");
  EXPECT_EQ(roots[0]->GetComponent<Probe>()->count, 5);
  EXPECT_EQ(roots[1]->GetComponent<Probe>()->tag, "sign");  // fields not overridden keep the template's
  EXPECT_EQ(roots[1]->GetComponent<Probe>()->count, 2);
  EXPECT_EQ(face(roots[1])->tag, "x2");
  // Being disabled by the override, this Probe shows up in the events below as "x2.Awake" with no
  // "x2.OnEnable".
  EXPECT_FALSE(face(roots[1])->enabled());
  // The third instance has no overrides and still shows the template's values, so the changes made
  // for the first two did not reach the template itself.
  EXPECT_EQ(roots[2]->GetComponent<Probe>()->count, 1);
  EXPECT_EQ(face(roots[2])->tag, "face");
  // The template's own reference still points inside each instance.
  EXPECT_EQ(roots[1]->GetComponent<Probe>()->target.Get(), &roots[1]->transform().Find("Board")->gameObject());
  // Hooks see the overridden values: none runs before the overrides are in.
  EXPECT_THAT(Take(), ElementsAre("+5.Awake target=Board", "+5.OnEnable", "face.Awake", "face.OnEnable", "sign.Awake target=Board",
                                  "sign.OnEnable", "x2.Awake", "sign.Awake target=Board", "sign.OnEnable", "face.Awake",
                                  "face.OnEnable"));
}

TEST_F(SceneReaderTest, AnOverrideSwitchesAPartOfAnInstanceOffBeforeAnythingWakes) {
  pkg_.AddTemplate("Prefab/Sign", kSign);
  StartEngine();
  std::string error;
  // An override without "type" acts on the object alone. Several for the same child are applied in
  // order, so Board goes off and then on again, and one entry may both set the object's active
  // flag and change a component's fields.
  ASSERT_TRUE(Read(R"({"name": "Test", "objects": [
      {"template": "Prefab/Sign", "name": "Blank", "overrides": [{"child": "Board/Face", "active": false}]},
      {"template": "Prefab/Sign", "name": "Back", "overrides": [
        {"child": "Board", "active": false}, {"child": "Board", "active": true}, {"child": "Board/Face", "type": "Probe", "active": true,
        "fields": {"tag": "back"}}]}]})",
                   error))
      << error;
  const auto roots = scene_->GetRootGameObjects();
  GameObject& blank = roots[0]->transform().Find("Board/Face")->gameObject();
  EXPECT_FALSE(blank.activeSelf());
  EXPECT_TRUE(roots[1]->transform().Find("Board")->gameObject().activeSelf());  // the last override wins
  EXPECT_EQ(roots[1]->transform().Find("Board/Face")->gameObject().GetComponent<Probe>()->tag, "back");
  // The part switched off never woke.
  EXPECT_THAT(Take(), ElementsAre("sign.Awake target=Board", "sign.OnEnable", "sign.Awake target=Board", "sign.OnEnable",
                                  "back.Awake", "back.OnEnable"));
}

TEST_F(SceneReaderTest, ReferencesCrossAnInstancesBoundaryBothWays) {
  pkg_.AddTemplate("Prefab/Sign", kSign);
  StartEngine();
  std::string error;
  // Watcher comes before Row, so its reference leads into an instance that is built later. Paths
  // in an override are read against the scene, which is how Sign1 can name Elsewhere/Spot and
  // Watcher, whereas the template's own paths stay inside the instance.
  ASSERT_TRUE(Read(R"({"name": "Test", "objects": [
      {"name": "Watcher", "components": [{"type": "Probe", "fields": {"tag": "watcher", "target": {"ref": "Row/Sign1/Board/Face"}}}]},
      {"name": "Row", "children": [
        {"template": "Prefab/Sign", "name": "Sign1", "overrides": [
          {"type": "Probe", "fields": {"target": {"ref": "Elsewhere/Spot"}, "peer": {"ref": "Watcher"}}}]}]},
      {"name": "Elsewhere", "children": [{"name": "Spot"}]}]})",
                   error))
      << error;
  const auto roots = scene_->GetRootGameObjects();
  GameObject& sign = roots[1]->transform().GetChild(0)->gameObject();
  // A scene field naming a part of an instance...
  EXPECT_EQ(roots[0]->GetComponent<Probe>()->target.Get(), &sign.transform().Find("Board/Face")->gameObject());
  // ...and an instance's override naming objects of the scene.
  EXPECT_EQ(sign.GetComponent<Probe>()->target.Get(), &roots[2]->transform().GetChild(0)->gameObject());
  // Watcher's target is inside the sign while the sign's peer is on Watcher: references may form a
  // circle because all objects exist before any is resolved.
  EXPECT_EQ(sign.GetComponent<Probe>()->peer.Get(), roots[0]->GetComponent<Probe>());
}

TEST_F(SceneReaderTest, AnInstanceTakesComponentsAndChildrenOfItsOwnThatNameItsPartsAndTheScene) {
  pkg_.AddTemplate("Prefab/Sign", kSign);
  StartEngine();
  std::string error;
  // The added component and child belong to the scene file, so their paths begin with the
  // instance's name there, Post, and not with the template's name, Sign. Each may name parts that
  // came from the template.
  ASSERT_TRUE(Read(R"({"name": "Test", "objects": [
      {"template": "Prefab/Sign", "name": "Post", "components": [
        {"type": "Probe", "fields": {"tag": "post", "target": {"ref": "Post/Board/Face"}, "peer": {"ref": "Other"}}}],
        "children": [{"name": "Extra", "components": [{"type": "Probe", "fields": {"tag": "extra", "target": {"ref": "Post/Board"}}}]}],
        "overrides": [{"type": "Probe", "fields": {"count": 7}}, {"child": "Extra", "type": "Probe", "fields": {"count": 4}}]},
      {"name": "Other", "components": [{"type": "Probe", "fields": {"tag": "other", "count": 3}}]}]})",
                   error))
      << error;
  GameObject& post = *scene_->GetRootGameObjects()[0];
  const auto probes = post.GetComponents<Probe>();
  // The order decides which Probe an override by type reaches, as the next checks show: count 7
  // goes to the template's Probe and leaves the added one alone.
  ASSERT_EQ(probes.size(), 2u);  // the template's, then the added one
  EXPECT_EQ(probes[0]->tag, "sign");
  EXPECT_EQ(probes[0]->count, 7);  // an override sets the first of its type
  EXPECT_EQ(probes[1]->tag, "post");
  EXPECT_EQ(probes[1]->target.Get(), &post.transform().Find("Board/Face")->gameObject());
  ASSERT_TRUE(probes[1]->peer);
  EXPECT_EQ(probes[1]->peer->tag, "other");
  // The added child comes after the template's own and is a part an override can reach.
  ASSERT_EQ(post.transform().childCount(), 2);
  Probe* extra = post.transform().GetChild(1)->gameObject().GetComponent<Probe>();
  ASSERT_TRUE(extra);
  EXPECT_EQ(extra->tag, "extra");
  // The override aimed at Extra took effect, so added children are in place before overrides are
  // applied.
  EXPECT_EQ(extra->count, 4);
  EXPECT_EQ(extra->target.Get(), &post.transform().Find("Board")->gameObject());

  // A bad added component refuses the file with its path.
  EXPECT_FALSE(Read(R"({"name": "Test", "objects": [{"template": "Prefab/Sign", "components": [{"type": "Nope"}]}]})", error));
  // The index counts only the entries written in the scene: the bad one is number 0 although the
  // template already brings two components.
  EXPECT_EQ(error, "test.json: /objects/0/components/0/type: expected a registered component type, got \"Nope\"");
}

TEST_F(SceneReaderTest, ABadOverrideIsRefusedWithItsPath) {
  pkg_.AddTemplate("Prefab/Sign", kSign);
  StartEngine();
  struct Case {
    std::string overrides;
    std::string error;
  };
  // Every case below fails inside the overrides of the first object, so they share this start and
  // differ only in what follows it.
  const std::string at = "test.json: /objects/0/overrides";
  // Covers a wrong container, an unknown key, bad value types, missing children or types, and a
  // reference to nothing. The number after "overrides" picks out the faulty entry: in the case
  // with two, the first is valid and the message names /1.
  for (const Case& c : {
           Case{R"({"type": "Probe"})", at + ": expected an array of overrides [{\"child\": \"Path\", \"type\": \"Name\", \"fields\": {...}}], got {\"type\":\"Probe\"}"},
           Case{R"([{"type": "Probe", "feilds": {}}])", at + "/0/feilds: expected one of the keys of an override (child, type, enabled, fields, active)"},
           Case{R"([{"child": "Board", "active": "no"}])", at + "/0/active: expected true or false, got \"no\""},
           Case{R"([{"child": "Board/Back", "type": "Probe"}])", at + "/0/child: expected a child of the instance of \"S\" (none at \"Board/Back\")"},
           Case{R"([{"fields": {"count": 2}}])", at + "/0/type: expected the type name of a component to override"},
           Case{R"([{"type": "Nope"}])", at + "/0/type: expected a registered component type, got \"Nope\""},
           Case{R"([{"child": "Board/Face", "type": "Plain"}])", at + "/0/type: expected a component that \"Face\" carries (Probe), got \"Plain\""},
           Case{R"([{"type": "Probe", "fields": {"cnt": 2}}])", at + "/0/fields/cnt: expected a field of Probe (no field named \"cnt\")"},
           Case{R"([{"type": "Plain"}, {"type": "Probe", "fields": {"count": "many"}}])", at + "/1/fields/count: expected an integer, got \"many\""},
           Case{R"([{"type": "Probe", "fields": {"target": {"ref": "Nobody"}}}])",
                at + "/0/fields/target: expected a reference to an object of this file (no object at \"Nobody\")"},
       }) {
    SCOPED_TRACE(c.overrides);
    std::string error;
    // The instance is named S because the message about a missing child quotes the instance's
    // name, not the template's.
    EXPECT_FALSE(Read(R"({"name": "Test", "objects": [{"template": "Prefab/Sign", "name": "S", "overrides": )" + c.overrides + "}]}", error));
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(te_->engine().objectCount(), 0);  // nothing of a refused file stays
  }
  // The list would also hold OnDestroy entries, so being empty means that the objects of a refused
  // file are removed without ever having woken.
  EXPECT_TRUE(Take().empty());
}

TEST_F(SceneReaderTest, TemplatesNestInsideTemplates) {
  pkg_.AddTemplate("Prefab/Gem", R"({"object": {"name": "Gem", "components": [{"type": "Probe", "fields": {"tag": "gem"}}]}})");
  // Places one template twice, each time with its own name and position, so the chest must build
  // two separate gems.
  pkg_.AddTemplate("Prefab/Chest", R"({"object": {"name": "Chest", "children": [
      {"template": "Prefab/Gem", "name": "Left", "position": [-1, 0, 0]},
      {"template": "Prefab/Gem", "name": "Right", "position": [1, 0, 0]}]}})");
  StartEngine();
  auto chest = Resources::Load<Prefab>("Prefab/Chest");
  ASSERT_TRUE(chest);
  GameObject* go = GameObject::Instantiate(*chest);
  ASSERT_NE(go, nullptr);
  // Instantiating a prefab adds "(Clone)" to the template's name, while the nested instance keeps
  // the name its entry gives, as the search for "Right" shows.
  EXPECT_EQ(go->name(), "Chest(Clone)");
  ASSERT_NE(go->transform().Find("Right"), nullptr);
  EXPECT_EQ(go->transform().Find("Right")->localPosition(), Vector3(1, 0, 0));
  EXPECT_EQ(go->GetComponentsInChildren<Probe>().size(), 2u);
  // One pair for each gem, recorded without a frame being stepped: the hooks run before
  // Instantiate returns. The chest has no component of its own to add entries.
  EXPECT_THAT(Take(), ElementsAre("gem.Awake", "gem.OnEnable", "gem.Awake", "gem.OnEnable"));
}

TEST_F(SceneReaderTest, ATemplateThatContainsItselfIsRefused) {
  pkg_.AddTemplate("Prefab/Loop", R"({"object": {"name": "Loop", "children": [{"template": "Prefab/Loop"}]}})");
  // A longer loop, in which the top of PingA is itself an instance of PingB, and a child of PingB
  // leads back to PingA.
  pkg_.AddTemplate("Prefab/PingA", R"({"object": {"template": "Prefab/PingB"}})");
  pkg_.AddTemplate("Prefab/PingB", R"({"object": {"name": "B", "children": [{"template": "Prefab/PingA"}]}})");
  // A field that names the template it sits in: a pool whose bin makes the pool again.
  pkg_.AddTemplate("Prefab/Self", R"({"object": {"name": "Self", "components": [{"type": "Probe", "fields": {
      "prefab": {"asset": "Prefab/Self"}}}]}})");
  pkg_.AddTemplate("Prefab/Fine", R"({"object": {"name": "Fine", "children": [{"template": "Prefab/PingLeaf"}]}})");
  pkg_.AddTemplate("Prefab/PingLeaf", R"({"object": {"name": "Leaf"}})");
  StartEngine();
  // The message gives the place in the file where the loop starts, then the chain of templates
  // from the one loaded to the one that comes up again.
  struct Case {
    const char* path;
    const char* message;
  } cases[] = {
      {"Prefab/Loop", "/object/children/0/template: the template contains itself (Prefab/Loop -> Prefab/Loop)"},
      {"Prefab/PingA", "/object/template: the template contains itself (Prefab/PingA -> Prefab/PingB -> Prefab/PingA)"},
      {"Prefab/Self", "/object/components/0/fields/prefab/asset: the template contains itself (Prefab/Self -> Prefab/Self)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    te_->log().Clear();
    // Refused at load, so no instance has to be attempted to find the loop.
    EXPECT_EQ(Resources::Load<Prefab>(c.path), nullptr);
    EXPECT_TRUE(te_->log().HasFragment(LogLevel::Error, c.message));
  }
  // Guards against a check that is too strict: a template holding another that does not lead back
  // must still load.
  EXPECT_NE(Resources::Load<Prefab>("Prefab/Fine"), nullptr);
}

// An object entry whose children nest `levels` deep, with `leaf` (an entry) at the bottom.
std::string Tower(int levels, const std::string& leaf = R"({"name": "Leaf"})") {
  // Each level opens an object and an array, so it adds two levels of JSON nesting but only one of
  // object hierarchy. The closing loop must run as often as the opening one for the text to stay
  // valid.
  std::string text;
  for (int i = 0; i < levels; ++i) text += R"({"name": "L", "children": [)";
  text += leaf;
  for (int i = 0; i < levels; ++i) text += "]}";
  return text;
}

TEST_F(SceneReaderTest, ChildrenNestedThousandsDeepAreRefusedNotFollowed) {
  pkg_.AddScene("Deep", R"({"name": "Deep", "objects": [)" + Tower(3000) + "]}");
  pkg_.AddTemplate("Prefab/Deep", R"({"object": )" + Tower(3000) + "}");
  StartEngine();
  // Taken before the reads so that the last check shows neither failed file left an object behind.
  const int objects = te_->engine().objectCount();
  Scene scene("Deep", -1, "");
  std::string error;
  const auto file = pkg_.path() / "Scenes" / "Deep.json";
  EXPECT_FALSE(SceneReader::ReadSceneFile(file, scene, error));
  // The scene's opening is 29 bytes and two levels deep; each tower level adds 27 bytes and two
  // more. After 127 of them the depth is 2 + 254 = 256, and the brace that goes beyond it stands
  // at byte 29 + 127 * 27 = 3458, counting from 0.
  EXPECT_EQ(error, file.string() + ": nested deeper than 256 levels at byte 3458");
  EXPECT_FALSE(Resources::Load<Prefab>("Prefab/Deep"));
  EXPECT_TRUE(te_->log().HasFragment(LogLevel::Error, "Deep.json: nested deeper than 256 levels"));
  EXPECT_EQ(te_->engine().objectCount(), objects);
}

TEST_F(SceneReaderTest, TemplatesStackedPastTheObjectDepthAreRefused) {
  // Each file is well within the JSON limit; stacked, they are deeper than any hierarchy may be.
  pkg_.AddTemplate("Prefab/Floor", R"({"object": )" + Tower(90) + "}");
  // Ninety tower levels take 180 levels of JSON, well below 256. The next template hangs in place
  // of the leaf, so the depth grows across files while each file stays shallow.
  pkg_.AddTemplate("Prefab/Tall", R"({"object": )" + Tower(90, R"({"template": "Prefab/Floor"})") + "}");
  // Three towers come to 270 objects in depth before the last leaf, beyond the limit of 200,
  // whereas two stay below it.
  pkg_.AddTemplate("Prefab/Taller", R"({"object": )" + Tower(90, R"({"template": "Prefab/Tall"})") + "}");
  StartEngine();
  const int objects = te_->engine().objectCount();
  auto tall = Resources::Load<Prefab>("Prefab/Tall");
  ASSERT_TRUE(tall);
  GameObject* go = GameObject::Instantiate(*tall);
  ASSERT_NE(go, nullptr) << "183 levels are allowed";
  // Removes the allowed hierarchy at once, so the count at the end can be compared with the one
  // taken at the start.
  Engine::Current().DestroyImmediate(go);
  auto taller = Resources::Load<Prefab>("Prefab/Taller");
  // Loading succeeds because the depth of the stacked objects is checked only when they are built.
  // Callers therefore have to expect a null from Instantiate even for a prefab that loaded.
  ASSERT_TRUE(taller);
  EXPECT_EQ(GameObject::Instantiate(*taller), nullptr);
  EXPECT_TRUE(te_->log().HasFragment(LogLevel::Error, "expected objects nested at most 200 deep"));
  // What had been built before the limit was hit is gone again.
  EXPECT_EQ(te_->engine().objectCount(), objects);
}

TEST_F(SceneReaderTest, ABrokenTemplateInsideAFileRefusesTheFileWithTheTemplatesPlace) {
  pkg_.AddTemplate("Prefab/Bad", R"({"object": {"name": "Bad", "children": [{"name": "X", "components": [{"type": "Nope"}]}]}})");
  StartEngine();
  const int objects = te_->engine().objectCount();
  std::string error;
  EXPECT_FALSE(Read(R"({"name": "Test", "objects": [
      {"name": "Fine", "components": [{"type": "Probe", "fields": {"tag": "fine"}}]},
      {"name": "Holder", "children": [{"template": "Prefab/Bad"}]}]})",
                    error));
  // The fault lies in the template, so the message names that file and not test.json. The path
  // starts at the entry inside "object", which is why it reads /children/0 and not
  // /object/children/0.
  EXPECT_EQ(error, (pkg_.path() / "Resources" / "Prefab" / "Bad.json").string() +
                       ": /children/0/components/0/type: expected a registered component type, got \"Nope\"");
  EXPECT_EQ(te_->engine().objectCount(), objects);
  // "Fine" was valid and stood before the broken entry, but a file is taken whole or not at all,
  // so it is gone as well.
  EXPECT_EQ(scene_->rootCount(), 0);
  EXPECT_TRUE(Take().empty());

  EXPECT_FALSE(Read(R"({"name": "Test", "objects": [{"template": "Prefab/Missing", "name": "M"}]})", error));
  // When the template cannot be found, the fault is in the scene's own entry, so the path leads
  // there.
  EXPECT_EQ(error, "test.json: /objects/0/template: expected a template at resource path \"Prefab/Missing\"");
  // This entry has two faults, an unknown key and a broken template. The message names the key, so
  // the entry's keys are checked before the template's content is.
  EXPECT_FALSE(Read(R"({"name": "Test", "objects": [{"template": "Prefab/Bad", "colour": 1}]})", error));
  EXPECT_THAT(error, HasSubstr("test.json: /objects/0/colour: expected one of the keys of a template instance"));
  EXPECT_FALSE(Read(R"({"name": "Test", "objects": [{"template": "Prefab/Missing", "position": "here"}]})", error));
  EXPECT_EQ(te_->engine().objectCount(), objects);
}

TEST_F(SceneReaderTest, ABadOverrideOnAGoodTemplateIsRefusedToo) {
  pkg_.AddTemplate("Prefab/Gem", R"({"object": {"name": "Gem", "components": [{"type": "Probe", "fields": {"tag": "gem"}}]}})");
  StartEngine();
  const int objects = te_->engine().objectCount();
  std::string error;
  // The template is sound and the fault is in the value beside it, two numbers where three are
  // needed, so the error gives the place in the scene file.
  EXPECT_FALSE(Read(R"({"name": "Test", "objects": [{"template": "Prefab/Gem", "position": [1, 2]}]})", error));
  EXPECT_EQ(error, "test.json: /objects/0/position: expected an array of 3 numbers, got [1,2]");
  EXPECT_EQ(te_->engine().objectCount(), objects);
  // The gem's Probe must not have woken: a bad value on the instance has to be found before any
  // hook runs.
  EXPECT_TRUE(Take().empty());
}

TEST_F(SceneReaderTest, AComponentReferenceNeedsThatComponentOnTheObject) {
  StartEngine();
  std::string error;
  // B exists, so the path itself leads somewhere; what is missing is a Probe on it. The message
  // differs from the one for a path that names no object.
  EXPECT_FALSE(Read(R"({"name": "Test", "objects": [
      {"name": "A", "components": [{"type": "Probe", "fields": {"peer": {"ref": "B"}}}]},
      {"name": "B", "components": [{"type": "Plain"}]}]})",
                    error));
  EXPECT_EQ(error, "test.json: /objects/0/components/0/fields/peer: expected an object that carries the referenced component");
  // An asset that cannot be found refuses the file too; the field is not quietly left null.
  EXPECT_FALSE(Read(R"({"name": "Test", "objects": [
      {"name": "A", "components": [{"type": "Probe", "fields": {"text": {"asset": "Texts/none"}}}]}]})",
                    error));
  EXPECT_EQ(error, "test.json: /objects/0/components/0/fields/text: expected an asset at resource path \"Texts/none\"");
  EXPECT_EQ(te_->engine().objectCount(), 0);
}

TEST_F(SceneReaderTest, AReferenceByIdInAFileNamesOnlyAnObjectTheFileMade) {
  StartEngine();
  // A live object with a Probe, made outside any file, so its id is real and only its origin
  // speaks against it.
  GameObject* outside = GameObject::Create("Outside");
  outside->AddComponent<Probe>()->tag = "outside";
  std::string error;
  // A live object of that id is not the file's: an authored id never reaches into the running game.
  for (const std::string id : {std::to_string(outside->GetInstanceID()), std::string("999999"), std::string("4294967297")}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(Read(R"({"name": "Test", "objects": [{"name": "A", "components": [{"type": "Probe", "fields": {
        "target": {"id": )" + id + R"(}}}]}]})",
                      error));
    // The last id is 2^32 + 1, which would become 1 if cut to 32 bits and could then match an
    // object that exists. The expected message shows 0 for it, so the value was not wrapped. The
    // other two ids are quoted as written.
    EXPECT_EQ(error, "test.json: /objects/0/components/0/fields/target: expected an object this file made with instance id " +
                         (id == "4294967297" ? std::string("0") : id) +
                         " ({\"ref\": \"Top/Child\"} names one of the file's objects)");
  }
  EXPECT_EQ(outside->GetComponent<Probe>()->tag, "outside");
}

TEST_F(SceneReaderTest, AnIndexReferenceReachesSiblingsThatShareAName) {
  StartEngine();
  std::string error;
  // Indices count from the top of the file and then down through children: [1, 1] is the second
  // top object, Row, and its second child. The path Row/Slot could not tell the two Slots apart.
  ASSERT_TRUE(Read(R"({"name": "Test", "objects": [{"name": "Other"},
      {"name": "Row", "components": [{"type": "Probe", "fields": {"tag": "row", "target": {"indices": [1, 1]}}}],
       "children": [{"name": "Slot"}, {"name": "Slot", "children": [{"name": "Mark"}]}]}]})",
                   error))
      << error;
  GameObject* row = scene_->GetRootGameObjects()[1];
  EXPECT_EQ(row->GetComponent<Probe>()->target.Get(), &row->transform().GetChild(1)->gameObject());

  // The first index is valid but Row has no children, so the walk fails at its second step.
  EXPECT_FALSE(Read(R"({"name": "Test", "objects": [{"name": "Row", "components": [
      {"type": "Probe", "fields": {"target": {"indices": [0, 3]}}}]}]})",
                    error));
  EXPECT_EQ(error, "test.json: /objects/0/components/0/fields/target: expected a reference to an object of this file "
                   "(no object at those indices)");
  // A list with something other than a number is an error of form, with a message that shows the
  // expected shape instead of saying that nothing was found.
  EXPECT_FALSE(Read(R"({"name": "Test", "objects": [{"name": "Row", "components": [
      {"type": "Probe", "fields": {"target": {"indices": [0, "x"]}}}]}]})",
                    error));
  EXPECT_THAT(error, HasSubstr("/objects/0/components/0/fields/target: expected {\"indices\": [top, child, ...]}"));
}

TEST_F(SceneReaderTest, InstantiatingAnEntryUnderAParentKeepsItsLocalValues) {
  StartEngine();
  GameObject* parent = GameObject::Create("Parent");
  parent->transform().set_position({10, 0, 0});
  std::string error;
  // The position is read as local to the parent: [0, 1, 0] under a parent at (10, 0, 0) ends up at
  // (10, 1, 0) in the world. The second argument is the name that errors start with.
  GameObject* go = SceneReader::Instantiate(Parse(R"({"name": "Kid", "position": [0, 1, 0]})"), "entry", &parent->transform(), error);
  ASSERT_NE(go, nullptr) << error;
  EXPECT_EQ(go->ParentObject(), parent);
  EXPECT_EQ(go->transform().position(), Vector3(10, 1, 0));
  // On failure the call returns null and puts the reason in error; the parent may be null as well,
  // which makes a top object.
  EXPECT_EQ(SceneReader::Instantiate(Parse(R"({"name": 5})"), "entry", nullptr, error), nullptr);
  EXPECT_EQ(error, "entry: /name: expected a string, got 5");
  EXPECT_EQ(parent->transform().childCount(), 1);
  EXPECT_EQ(SceneReader::Instantiate(Parse(R"([1])"), "entry", nullptr, error), nullptr);
  // A path of just "/" means the entry itself is of the wrong kind, not one of its keys.
  EXPECT_EQ(error, "entry: /: expected an object entry, got [1]");
}

}  // namespace
}  // namespace engine
