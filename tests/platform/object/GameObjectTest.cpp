// GameObject: creation, the active flags, lookups, components by name and destruction of trees.
#include "platform/object/GameObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/object/ObjectRef.h"
#include "platform/scene/Scene.h"
#include "platform/serialize/ComponentRegistry.h"
#include "support/TestEngine.h"

namespace engine {
namespace {

// Follows game objects through creation, lookup and destruction as parts of a tree. Marker adds
// its object's name to the list returned here when its OnDestroy runs, so a test can see which
// objects were really torn down and how often. SetUp empties that list, which outlives a test, and
// registers Marker under the name that the lookups by text need. Destroy only marks objects and
// te_.Step() removes them at the end of the frame, so the destruction tests check the state on
// both sides of a step.
std::vector<std::string>& Destroyed() {
  static std::vector<std::string> names;
  return names;
}

class Marker : public Component {
 public:
  int value = 0;
  void OnDestroy() override { Destroyed().push_back(gameObject().name()); }
};
class Other : public Component {};

class GameObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Destroyed().clear();
    // Runs before every test, so registering the same type under the same name again has to be
    // accepted.
    ComponentRegistry::Register<Marker>("Marker").Field("value", &Marker::value);
  }
  cw::test::TestEngine te_{{.packageDir = {}, .useDataDir = false}};
};

TEST_F(GameObjectTest, CreateMakesAnActiveRootOfTheActiveSceneWithATransform) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  EXPECT_TRUE(a->activeSelf());
  EXPECT_TRUE(a->activeInHierarchy());
  EXPECT_EQ(a->scene(), te_.engine().activeScene());
  EXPECT_EQ(a->transform().parent(), nullptr);
  EXPECT_EQ(&a->transform().gameObject(), a);
  EXPECT_EQ(a->GetComponent<Transform>(), &a->transform());
  // Roots are listed in the order they were created.
  const auto& roots = a->scene()->GetRootGameObjects();
  ASSERT_EQ(roots.size(), 2u);
  EXPECT_EQ(roots[0], a);
  EXPECT_EQ(roots[1], b);
  EXPECT_NE(a->GetInstanceID(), b->GetInstanceID());
  EXPECT_EQ(Object::FindById(a->GetInstanceID()), a);
}

TEST_F(GameObjectTest, CreateUnderAParentResetsTheLocalPose) {
  GameObject* parent = GameObject::Create("P");
  // The parent is moved and scaled away from the defaults so that a child created with a world
  // pose of its own would show up as a non-zero offset or a scale other than 1.
  parent->transform().set_position({5, 0, 0});
  parent->transform().set_localScale({2, 2, 2});
  GameObject* child = GameObject::Create("C", &parent->transform());
  EXPECT_EQ(child->ParentObject(), parent);
  EXPECT_EQ(child->transform().localPosition(), Vector3(0, 0, 0));
  EXPECT_EQ(child->transform().localScale(), Vector3(1, 1, 1));
  // A local position of zero lands on the parent: 5 + 2 * 0 = 5 on the x axis.
  EXPECT_EQ(child->transform().position(), Vector3(5, 0, 0));
  EXPECT_EQ(child->scene(), parent->scene());
}

TEST_F(GameObjectTest, ActiveInHierarchyFollowsEveryAncestor) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B", &a->transform());
  GameObject* c = GameObject::Create("C", &b->transform());
  a->SetActive(false);
  // The object's own flag is untouched by an ancestor; only the combined state changes.
  EXPECT_TRUE(c->activeSelf());
  EXPECT_FALSE(c->activeInHierarchy());
  a->SetActive(true);
  // Now only the middle object is off, which cuts off what is below it but not the root above.
  b->SetActive(false);
  EXPECT_FALSE(c->activeInHierarchy());
  EXPECT_TRUE(a->activeInHierarchy());
}

TEST_F(GameObjectTest, FindByNameOrPathSeesActiveObjectsOnly) {
  GameObject* ui = GameObject::Create("UIRoot");
  GameObject* layer = GameObject::Create("Layer", &ui->transform());
  GameObject* logo = GameObject::Create("Logo", &layer->transform());
  GameObject* hidden = GameObject::Create("Hidden", &layer->transform());
  hidden->SetActive(false);

  // A plain name matches at any depth, while a name with slashes is followed step by step from a
  // root.
  EXPECT_EQ(GameObject::Find("Logo"), logo);
  EXPECT_EQ(GameObject::Find("UIRoot/Layer/Logo"), logo);
  EXPECT_EQ(GameObject::Find("Hidden"), nullptr);
  EXPECT_EQ(GameObject::Find("UIRoot/Layer/Hidden"), nullptr);
  EXPECT_EQ(GameObject::Find("Layer/Logo"), nullptr);  // a path starts at a root
  EXPECT_EQ(GameObject::Find("Nobody"), nullptr);

  // Logo's own flag stays on, but an inactive ancestor is enough to hide it from both forms of
  // lookup.
  layer->SetActive(false);
  EXPECT_EQ(GameObject::Find("Logo"), nullptr);
  EXPECT_EQ(GameObject::Find("UIRoot/Layer/Logo"), nullptr);
}

TEST_F(GameObjectTest, FindSeesObjectsThatSurviveSceneLoads) {
  GameObject* keeper = GameObject::Create("Keeper");
  GameObject::DontDestroyOnLoad(keeper);
  // The object leaves the active scene for the persistent one, so Find has to search both.
  EXPECT_EQ(keeper->scene(), &te_.engine().sceneManager().persistentScene());
  EXPECT_EQ(GameObject::Find("Keeper"), keeper);
}

TEST_F(GameObjectTest, ComponentsByRegisteredName) {
  GameObject* go = GameObject::Create("A");
  Component* added = go->AddComponent("Marker");
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(go->GetComponent("Marker"), added);
  EXPECT_EQ(go->GetComponent<Marker>(), added);
  EXPECT_EQ(added->TypeName(), "Marker");

  // Adding by an unknown name returns null and logs an error, so callers that take names from data
  // must check the result.
  EXPECT_EQ(go->AddComponent("NoSuchType"), nullptr);
  EXPECT_TRUE(te_.log().Has(LogLevel::Error, "No component type named \"NoSuchType\""));
  EXPECT_EQ(go->GetComponent("NoSuchType"), nullptr);
}

TEST_F(GameObjectTest, ComponentLookupsInChildrenAndParents) {
  GameObject* root = GameObject::Create("Root");
  GameObject* mid = GameObject::Create("Mid", &root->transform());
  GameObject* leafA = GameObject::Create("LeafA", &mid->transform());
  GameObject* leafB = GameObject::Create("LeafB", &mid->transform());
  auto* a = leafA->AddComponent<Marker>();
  auto* b = leafB->AddComponent<Marker>();
  auto* top = root->AddComponent<Other>();

  // The search goes through children in sibling order, so LeafA's marker is met before LeafB's.
  EXPECT_EQ(root->GetComponentInChildren<Marker>(), a);
  EXPECT_EQ(root->GetComponentsInChildren<Marker>(), (std::vector<Marker*>{a, b}));
  EXPECT_EQ(leafB->GetComponentInParent<Other>(), top);
  EXPECT_EQ(leafB->GetComponentInParent<Marker>(), b);  // its own counts

  leafA->SetActive(false);
  // Inactive objects are skipped unless true is passed; with it LeafA is visible again and comes
  // first as before.
  EXPECT_EQ(root->GetComponentInChildren<Marker>(), b);
  EXPECT_EQ(root->GetComponentInChildren<Marker>(true), a);
  EXPECT_EQ(root->GetComponentsInChildren<Marker>().size(), 1u);
  EXPECT_EQ(root->GetComponentsInChildren<Marker>(true).size(), 2u);
}

TEST_F(GameObjectTest, DestroyingAParentTakesItsWholeTreeAtTheEndOfTheFrame) {
  GameObject* root = GameObject::Create("Root");
  GameObject* child = GameObject::Create("Child", &root->transform());
  GameObject* grandchild = GameObject::Create("Grandchild", &child->transform());
  GameObject* bystander = GameObject::Create("Bystander");
  for (GameObject* go : {root, child, grandchild, bystander}) go->AddComponent<Marker>();
  ObjectRef<GameObject> childRef(child);
  ObjectRef<Marker> leafMarker(grandchild->GetComponent<Marker>());
  // Taken after all objects and components exist, so the difference after the step comes from the
  // destruction alone.
  const int before = te_.engine().objectCount();

  GameObject::Destroy(root);
  // Until the frame ends the whole tree is still there, and says it is going.
  EXPECT_EQ(childRef.Get(), child);
  EXPECT_TRUE(root->IsDestroying());
  EXPECT_TRUE(child->IsDestroying());
  EXPECT_TRUE(grandchild->IsDestroying());
  EXPECT_TRUE(leafMarker->IsDestroying());
  EXPECT_FALSE(bystander->IsDestroying());
  EXPECT_EQ(grandchild->GetComponent<Marker>(), leafMarker.Get());  // still usable this frame
  EXPECT_TRUE(Destroyed().empty());

  te_.Step();
  EXPECT_EQ(childRef.Get(), nullptr);
  EXPECT_EQ(leafMarker.Get(), nullptr);
  // Root, Child and Grandchild make three. Their markers and transforms went too, so the count
  // covers game objects and not components.
  EXPECT_EQ(te_.engine().objectCount(), before - 3);
  EXPECT_EQ(Destroyed().size(), 3u);
  // Bystander is the one root left.
  EXPECT_EQ(te_.engine().activeScene()->rootCount(), 1);
  EXPECT_EQ(GameObject::Find("Child"), nullptr);
}

TEST_F(GameObjectTest, DestroyingAChildDetachesItFromItsParent) {
  GameObject* root = GameObject::Create("Root");
  GameObject* a = GameObject::Create("A", &root->transform());
  GameObject::Create("B", &root->transform());
  GameObject::Destroy(a);
  // The child keeps its place under the parent until the frame ends, so code that walks children
  // in the same frame still meets it.
  EXPECT_EQ(root->transform().childCount(), 2);
  te_.Step();
  ASSERT_EQ(root->transform().childCount(), 1);
  // The remaining sibling moves up from index 1 to index 0; indexes held across frames can go
  // stale.
  EXPECT_EQ(root->transform().GetChild(0)->gameObject().name(), "B");
}

TEST_F(GameObjectTest, DestroyingTwiceOrAChildAndItsParentTogetherIsHarmless) {
  GameObject* root = GameObject::Create("Root");
  GameObject* child = GameObject::Create("Child", &root->transform());
  child->AddComponent<Marker>();
  // The child is asked for first and then again as part of its parent's tree. Null is accepted and
  // ignored.
  GameObject::Destroy(child);
  GameObject::Destroy(root);
  GameObject::Destroy(root);
  GameObject::Destroy(nullptr);
  te_.Step();
  // A single entry shows that OnDestroy ran once despite the overlapping requests. Root has no
  // marker and so leaves no name.
  EXPECT_EQ(Destroyed(), std::vector<std::string>{"Child"});
  EXPECT_EQ(te_.engine().activeScene()->rootCount(), 0);
}

TEST_F(GameObjectTest, TheTransformCannotBeDestroyedAlone) {
  GameObject* go = GameObject::Create("A");
  GameObject::Destroy(&go->transform());
  // Destruction is deferred, so a frame has to pass before the surviving transform proves that the
  // request was refused.
  te_.Step();
  EXPECT_TRUE(te_.log().HasFragment(LogLevel::Error, "Destroying the Transform of \"A\" is not allowed"));
  EXPECT_EQ(go->GetComponent<Transform>(), &go->transform());
}

TEST_F(GameObjectTest, OnlyRootObjectsCanSurviveSceneLoads) {
  GameObject* root = GameObject::Create("Root");
  GameObject* child = GameObject::Create("Child", &root->transform());
  // For a child the call only logs a warning: it is neither moved nor detached from its parent.
  GameObject::DontDestroyOnLoad(child);
  EXPECT_TRUE(te_.log().Has(LogLevel::Warning, "DontDestroyOnLoad only works for root objects: \"Child\""));
  EXPECT_EQ(child->ParentObject(), root);

  GameObject::DontDestroyOnLoad(root);
  Scene& persistent = te_.engine().sceneManager().persistentScene();
  EXPECT_EQ(root->scene(), &persistent);
  // The children move along with their root, so a tree is never split between two scenes.
  EXPECT_EQ(child->scene(), &persistent);
  EXPECT_EQ(te_.engine().activeScene()->rootCount(), 0);
}

}  // namespace
}  // namespace engine
