// ObjectRef: weak handles by instance id that read as null once the object is gone.
#include "platform/object/ObjectRef.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/object/GameObject.h"
#include "platform/resources/TextAsset.h"
#include "support/TestEngine.h"

namespace engine {
namespace {

// Checks that a weak handle stops resolving when its target goes, for game objects, components and
// assets. Scene objects vanish only at the end of the frame, so those tests step the engine after
// Destroy.
class Tag : public Component {};

class ObjectRefTest : public ::testing::Test {
 protected:
  cw::test::TestEngine te_{{.packageDir = {}, .useDataDir = false}};
};

TEST_F(ObjectRefTest, AHandleReadsNullOnceItsObjectIsGone) {
  ObjectRef<GameObject> none;
  EXPECT_FALSE(none);
  EXPECT_EQ(ObjectRef<GameObject>(nullptr).id(), 0);

  GameObject* go = GameObject::Create("A");
  ObjectRef<GameObject> ref(go);
  ObjectRef<Component> asBase(go->AddComponent<Tag>());
  EXPECT_TRUE(ref);
  EXPECT_EQ(ref->name(), "A");
  EXPECT_TRUE(asBase);
  EXPECT_EQ(ref, ObjectRef<GameObject>(go));
  GameObject::Destroy(go);
  te_.Step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(ref.Get(), nullptr);
  // Destroying the object took its component along, and a handle typed as the base class notices
  // that as well.
  EXPECT_EQ(asBase.Get(), nullptr);
}

TEST_F(ObjectRefTest, IdsAreNeverReused) {
  GameObject* a = GameObject::Create("A");
  const int first = a->GetInstanceID();
  ObjectRef<GameObject> stale(a);
  GameObject::Destroy(a);
  te_.Step();
  for (int i = 0; i < 10; ++i) {
    GameObject* b = GameObject::Create("B");
    // Ids keep growing after a destruction, so the stale handle cannot come to point at a
    // newcomer.
    EXPECT_GT(b->GetInstanceID(), first);
  }
  EXPECT_EQ(stale.Get(), nullptr);
  EXPECT_EQ(Object::FindById(first), nullptr);
}

TEST_F(ObjectRefTest, AnAssetHandleLastsAsLongAsTheAsset) {
  auto text = std::make_shared<TextAsset>();
  ObjectRef<TextAsset> ref(text.get());
  EXPECT_EQ(ref.Get(), text.get());
  // Drops the only owner, so the asset dies here and no step is needed.
  text.reset();
  EXPECT_EQ(ref.Get(), nullptr);
}

// A handle keeps what it found between reads: it must still read its object while others are
// destroyed around it, and read null, it and its copies, once its own object goes.
TEST_F(ObjectRefTest, AHandleReadOftenStillSeesItsObjectGo) {
  GameObject* keep = GameObject::Create("Keep");
  GameObject* other = GameObject::Create("Other");
  ObjectRef<GameObject> ref(keep);
  ObjectRef<Tag> tag(keep->AddComponent<Tag>());
  ASSERT_EQ(ref.Get(), keep);
  ASSERT_NE(tag.Get(), nullptr);
  GameObject::Destroy(other);
  te_.Step();
  EXPECT_EQ(ref.Get(), keep);
  EXPECT_EQ(tag.Get(), keep->GetComponent<Tag>());
  const ObjectRef<GameObject> copy = ref;
  GameObject::Destroy(keep);
  te_.Step();
  EXPECT_EQ(ref.Get(), nullptr);
  EXPECT_EQ(copy.Get(), nullptr);
  EXPECT_EQ(tag.Get(), nullptr);
}

}  // namespace
}  // namespace engine
