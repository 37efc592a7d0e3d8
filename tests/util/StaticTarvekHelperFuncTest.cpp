// Descendant lookups by path with their log lines, and stored tags.
#include "util/StaticTarvekHelperFunc.h"

#include <gtest/gtest.h>

#include "core/startup/IEnumeratorTool.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "support/TestEngine.h"

namespace cw {
namespace {

using engine::GameObject;
using engine::LogLevel;

// Panel > Top > Title, with an inactive Panel > Hidden.
class StaticTarvekHelperFuncTest : public ::testing::Test {
 protected:
  // Builds the tree afresh for each test. Hidden is switched off only after it is parented, so
  // lookups have an inactive child to meet.
  StaticTarvekHelperFuncTest() {
    panel = GameObject::Create("Panel");
    top = GameObject::Create("Top", &panel->transform());
    title = GameObject::Create("Title", &top->transform());
    hidden = GameObject::Create("Hidden", &panel->transform());
    hidden->SetActive(false);
  }

  // Member initialisers run before the constructor body, so the engine is up when the first object
  // is created. The pointers below do not own their objects; the fixture never deletes them.
  test::TestEngine engine{{.packageDir = {}}};
  GameObject* panel = nullptr;
  GameObject* top = nullptr;
  GameObject* title = nullptr;
  GameObject* hidden = nullptr;
};

// A path starts below the node passed in, so the same Title is "Top/Title" from Panel but just
// "Title" from Top. Both the transform and the object form of the call are used.
TEST_F(StaticTarvekHelperFuncTest, FindGoFollowsTheRelativePath) {
  EXPECT_EQ(StaticTarvekHelperFunc::FindGo(&panel->transform(), "Top/Title"), title);
  EXPECT_EQ(StaticTarvekHelperFunc::FindGo(panel, "Top"), top);
  EXPECT_EQ(StaticTarvekHelperFunc::FindGo(panel, "Hidden"), hidden);  // inactive ones too
  EXPECT_EQ(StaticTarvekHelperFunc::FindGo(top, "Title"), title);
  EXPECT_TRUE(engine.log().Lines().empty());
}

TEST_F(StaticTarvekHelperFuncTest, FindGoWarnsWithThePathWhenNothingIsThere) {
  EXPECT_EQ(StaticTarvekHelperFunc::FindGo(panel, "Top/Subtitle"), nullptr);
  EXPECT_TRUE(engine.log().Has(LogLevel::Warning, "cann't find go, name=Top/Subtitle "));
  EXPECT_EQ(StaticTarvekHelperFunc::FindGo(panel, "Title"), nullptr);  // a grandchild is not a child
  EXPECT_TRUE(engine.log().Has(LogLevel::Warning, "cann't find go, name=Title "));
  // The cast picks the GameObject form, which a bare nullptr would not tell from the transform
  // one. A null root is handled like a missing child: null comes back and the path is logged.
  EXPECT_EQ(StaticTarvekHelperFunc::FindGo(static_cast<GameObject*>(nullptr), "Top"), nullptr);
  EXPECT_TRUE(engine.log().Has(LogLevel::Warning, "cann't find go, name=Top "));
  EXPECT_EQ(engine.log().Count(LogLevel::Error), 0);
}

TEST_F(StaticTarvekHelperFuncTest, FindComponentLooksUpThePathThenTheComponent) {
  auto* runner = title->AddComponent<IEnumeratorTool>();
  EXPECT_EQ(StaticTarvekHelperFunc::FindComponent<IEnumeratorTool>(panel, "Top/Title"), runner);
  EXPECT_EQ(StaticTarvekHelperFunc::FindComponent<IEnumeratorTool>(&panel->transform(), "Top"), nullptr);
  EXPECT_TRUE(engine.log().Lines().empty());  // found the node, it lacks the component
  // Here the node itself is missing, which is logged as an error, whereas FindGo alone only warns.
  EXPECT_EQ(StaticTarvekHelperFunc::FindComponent<IEnumeratorTool>(panel, "Top/Nope"), nullptr);
  EXPECT_TRUE(engine.log().Has(LogLevel::Error, "Top/Nope node is null"));
}

TEST_F(StaticTarvekHelperFuncTest, TagIsPresentOnlyWhenItHoldsTheInteger1) {
  EXPECT_FALSE(StaticTarvekHelperFunc::HasTag("guide_done"));
  StaticTarvekHelperFunc::AddTag("guide_done");
  EXPECT_EQ(engine::PlayerPrefs::GetInt("guide_done", 0), 1);
  EXPECT_TRUE(StaticTarvekHelperFunc::HasTag("guide_done"));

  // Three near misses: 2 has the right type but the wrong value, while the text "1" and the float
  // 1.0 look right but are stored under another type.
  engine::PlayerPrefs::SetInt("two", 2);
  engine::PlayerPrefs::SetString("text", "1");
  engine::PlayerPrefs::SetFloat("float", 1.0f);
  EXPECT_FALSE(StaticTarvekHelperFunc::HasTag("two"));
  EXPECT_FALSE(StaticTarvekHelperFunc::HasTag("text"));
  EXPECT_FALSE(StaticTarvekHelperFunc::HasTag("float"));
}

TEST_F(StaticTarvekHelperFuncTest, FindImageGivesTheImageOrSaysWhichPathFoundNothing) {
  auto* image = title->AddComponent<engine::Image>();
  EXPECT_EQ(StaticTarvekHelperFunc::FindImage(panel, "Top/Title"), image);
  EXPECT_EQ(StaticTarvekHelperFunc::FindImage(panel, "Top"), nullptr);  // there, but no image
  // This must come before the next lookup, which does log: a node without an image is silent, a
  // path that leads nowhere is an error.
  EXPECT_TRUE(engine.log().Lines().empty());
  EXPECT_EQ(StaticTarvekHelperFunc::FindImage(&panel->transform(), "Top/Icon"), nullptr);
  EXPECT_TRUE(engine.log().Has(LogLevel::Error, "cann't find Image, imgName=Top/Icon "));
}

TEST_F(StaticTarvekHelperFuncTest, SetAlphaKeepsTheColour) {
  auto* image = title->AddComponent<engine::Image>();
  image->color = {0.2f, 0.4f, 0.6f, 1.0f};
  StaticTarvekHelperFunc::SetAlpha(image, 0.25f);
  // Exact comparison works because red, green and blue are left untouched and only the fourth
  // component takes the new value.
  EXPECT_EQ(image->color, (engine::Vector4{0.2f, 0.4f, 0.6f, 0.25f}));
  StaticTarvekHelperFunc::SetAlpha(nullptr, 0.5f);  // nothing to do, nothing breaks
}

}  // namespace
}  // namespace cw
