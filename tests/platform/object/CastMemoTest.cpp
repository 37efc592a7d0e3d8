// ObjectCast: dynamic_cast remembered per dynamic type. Every pair of a component type and a
// target (its bases, interfaces at an offset inside the object, unrelated types, a cross-cast
// between interfaces) gives what dynamic_cast gives, asked first and asked again.
#include "platform/object/CastMemo.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Transform.h"

namespace engine {
namespace {

struct Tappable {
  virtual ~Tappable() = default;
  int taps = 0;
};
struct Draggable {
  virtual ~Draggable() = default;
  double far = 0;
};
class Plain : public Component {};
class Handle : public Component, public Tappable, public Draggable {};
class BigHandle : public Handle {
 public:
  char room[40] = {};
};
class OnlyDrag : public Plain, public Draggable {};

template <class T>
void ExpectSameAsDynamicCast(const std::vector<Component*>& objects) {
  for (int round = 0; round < 2; ++round)
    for (Component* c : objects) EXPECT_EQ(ObjectCast<T>(c), dynamic_cast<T*>(c)) << typeid(*c).name() << " round " << round;
}

TEST(CastMemoTest, GivesWhatDynamicCastGivesForEveryTypeAndTarget) {
  std::vector<std::unique_ptr<Component>> owned;
  owned.push_back(std::make_unique<Plain>());
  owned.push_back(std::make_unique<Handle>());
  owned.push_back(std::make_unique<BigHandle>());
  owned.push_back(std::make_unique<OnlyDrag>());
  owned.push_back(std::make_unique<Handle>());  // a second object of a type already seen
  std::vector<Component*> objects;
  for (auto& c : owned) objects.push_back(c.get());
  ExpectSameAsDynamicCast<Component>(objects);
  ExpectSameAsDynamicCast<Plain>(objects);
  ExpectSameAsDynamicCast<Handle>(objects);
  ExpectSameAsDynamicCast<BigHandle>(objects);
  ExpectSameAsDynamicCast<OnlyDrag>(objects);
  ExpectSameAsDynamicCast<Tappable>(objects);
  ExpectSameAsDynamicCast<Draggable>(objects);
  ExpectSameAsDynamicCast<Transform>(objects);
  // Through the interface found: the same object.
  Draggable* d = ObjectCast<Draggable>(objects[2]);
  ASSERT_TRUE(d);
  d->far = 2.5;
  EXPECT_EQ(dynamic_cast<BigHandle*>(objects[2])->far, 2.5);
  // A cross-cast from one interface to the other.
  Tappable* t = ObjectCast<Tappable>(objects[1]);
  ASSERT_TRUE(t);
  EXPECT_EQ(ObjectCast<Draggable>(t), dynamic_cast<Draggable*>(t));
  EXPECT_EQ(ObjectCast<Tappable>(static_cast<Component*>(nullptr)), nullptr);
}

// The memo grows past its first table: many types, each still answered right.
TEST(CastMemoTest, ManyTypesAreEachRemembered) {
  CastMemo memo;
  const std::type_info* types[] = {&typeid(int),   &typeid(long),       &typeid(float),    &typeid(double),
                                   &typeid(char),  &typeid(short),      &typeid(Plain),    &typeid(Handle),
                                   &typeid(BigHandle), &typeid(OnlyDrag), &typeid(Tappable), &typeid(Draggable),
                                   &typeid(Component), &typeid(Transform), &typeid(unsigned), &typeid(bool),
                                   &typeid(int*),  &typeid(long*),      &typeid(float*),   &typeid(double*),
                                   &typeid(char*), &typeid(short*),     &typeid(Plain*),   &typeid(Handle*)};
  std::ptrdiff_t offset = 0;
  for (size_t i = 0; i < std::size(types); ++i) {
    EXPECT_FALSE(memo.Find(types[i], offset)) << i;
    memo.Remember(types[i], i % 3 == 0 ? CastMemo::kNone : static_cast<std::ptrdiff_t>(i * 8));
  }
  for (size_t i = 0; i < std::size(types); ++i) {
    ASSERT_TRUE(memo.Find(types[i], offset)) << i;
    EXPECT_EQ(offset, i % 3 == 0 ? CastMemo::kNone : static_cast<std::ptrdiff_t>(i * 8)) << i;
  }
}

}  // namespace
}  // namespace engine
