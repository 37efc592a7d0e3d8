// The component types belong to one engine run, and each name and type is registered once in it.
#include "platform/serialize/ComponentRegistry.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/object/Component.h"
#include "support/TestEngine.h"

namespace engine {
namespace {

// Registers small component types in short-lived engines and looks them up again by name and by
// C++ type. Probe has one field, whose count later shows whether a refused registration changed
// the first one, and Other has none. Refusals arrive as std::logic_error and are matched on a
// fragment of the message. The order of engine and registration matters: a type can be registered
// only while an engine exists, and it is gone once that engine ends.
class Probe : public Component {
 public:
  int value = 0;
};
class Other : public Component {};

cw::test::TestEngineOptions Bare() { return {.packageDir = {}, .useDataDir = false}; }

// The message names the type, so a start-up failure says what to fix.
void ExpectRefused(const std::function<void()>& registration, const std::string& fragment) {
  // A registration that returns normally is reported as a failure, while an exception of another
  // type leaves this helper and fails the test through gtest.
  try {
    registration();
    ADD_FAILURE() << "not refused: " << fragment;
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos) << e.what();
  }
}

TEST(ComponentRegistryTest, ASecondRegistrationIsRefusedAndTheFirstStays) {
  cw::test::TestEngine te(Bare());
  ComponentRegistry::Register<Probe>("Probe").Field("value", &Probe::value);
  struct Case {
    const char* what;
    std::function<void()> registration;
    std::string fragment;
  };
  const Case cases[] = {
      {"the same type and name", [] { ComponentRegistry::Register<Probe>("Probe"); }, "\"Probe\" is registered twice"},
      {"another type under the name", [] { ComponentRegistry::Register<Other>("Probe"); }, "\"Probe\" is registered twice"},
      {"the type under another name", [] { ComponentRegistry::Register<Probe>("Probe2"); },
       "\"Probe2\" is the C++ type already registered as \"Probe\""},
      {"an engine type's name", [] { ComponentRegistry::Register<Other>("Camera"); }, "\"Camera\" is registered twice"},
  };
  // The cases share one engine, so anything a refused registration left behind would show in the
  // checks of that case or a later one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectRefused(c.registration, c.fragment);
    const ComponentType* probe = ComponentRegistry::Find("Probe");
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->type, std::type_index(typeid(Probe)));
    EXPECT_EQ(probe->fields.fields().size(), 1u);  // the first registration's fields are kept
    EXPECT_EQ(ComponentRegistry::Find("Probe2"), nullptr);
    // Two cases offer Other under a taken name; neither may leave it findable by its type.
    EXPECT_EQ(ComponentRegistry::Find(typeid(Other)), nullptr);
  }
}

TEST(ComponentRegistryTest, EachEngineStartsWithOnlyItsOwnTypes) {
  std::vector<std::string> engineTypes;
  {
    cw::test::TestEngine first(Bare());
    // Taken before Probe is added, so the list holds just what a new engine registers by itself.
    // The later comparison covers the order of the names too.
    engineTypes = ComponentRegistry::Names();
    ComponentRegistry::Register<Probe>("Probe");
    EXPECT_NE(ComponentRegistry::Find("Probe"), nullptr);
  }
  EXPECT_EQ(ComponentRegistry::Find("Camera"), nullptr);  // nothing outlives its engine
  cw::test::TestEngine second(Bare());
  EXPECT_EQ(ComponentRegistry::Names(), engineTypes);
  EXPECT_NE(ComponentRegistry::Find("Camera"), nullptr);
  EXPECT_NE(ComponentRegistry::Find("AudioSource"), nullptr);
  EXPECT_EQ(ComponentRegistry::Find("Probe"), nullptr);
  ComponentRegistry::Register<Probe>("Probe");  // the next run registers again, no duplicate
  EXPECT_NE(ComponentRegistry::Find("Probe"), nullptr);
}

TEST(ComponentRegistryTest, ARegistrationWithoutAnEngineIsRefused) {
  // With an engine still alive the registration would succeed and the test would prove nothing.
  ASSERT_FALSE(Engine::Exists());
  ExpectRefused([] { ComponentRegistry::Register<Probe>("Probe"); }, "\"Probe\" registered while no Engine exists");
  cw::test::TestEngine te(Bare());
  // The refused registration is not held back and applied to the next engine.
  EXPECT_EQ(ComponentRegistry::Find("Probe"), nullptr);
}

}  // namespace
}  // namespace engine
