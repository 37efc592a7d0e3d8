// UIText: the setters' line-break rule and numbers, and a label read from a template by the
// engine text's own field names.
#include "ui/UIText.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/object/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/serialize/SceneReader.h"
#include "support/TestEngine.h"

namespace cw {
namespace {

class UITextTest : public ::testing::Test {
 protected:
  UIText& Make() { return *engine::GameObject::Create("Label")->AddComponent<UIText>(); }
  test::TestEngine world_{{.packageDir = {}, .useDataDir = false}};
};

TEST_F(UITextTest, ABackslashAndNBecomeALineBreak) {
  struct Case {
    std::string in, out;
  };
  for (const Case& c : {
           Case{"LEVEL 3", "LEVEL 3"},
           Case{"first\\nsecond", "first\nsecond"},
           Case{"\\n\\n", "\n\n"},
           Case{"a\\", "a\\"},           // a lone backslash at the end stays
           Case{"a\\tb", "a\\tb"},       // only n makes a break
           Case{"a\\\\nb", "a\\\nb"},   // left to right: the second backslash pairs with n
           Case{"already\nbroken", "already\nbroken"},
           Case{"", ""},
       }) {
    UIText& t = Make();
    t.SetNumText(c.in);
    EXPECT_EQ(t.text, c.out) << c.in;
  }
}

TEST_F(UITextTest, NumbersInDecimalAndEmptying) {
  UIText& t = Make();
  t.SetNumText(-12);
  EXPECT_EQ(t.text, "-12");
  t.SetNumText(2147483647);
  EXPECT_EQ(t.text, "2147483647");
  t.SetEmpty();
  EXPECT_EQ(t.text, "");
}

TEST_F(UITextTest, ATemplateSetsItByTheTextFieldNames) {
  engine::Scene holder("Panel", -1, "");
  std::string error;
  ASSERT_TRUE(engine::SceneReader::ReadScene(engine::Json::parse(R"({"name": "Panel", "objects": [
      {"name": "Label", "components": [{"type": "RectTransform"}, {"type": "UIText", "fields": {
        "text": "HI", "fontSize": 40, "color": [1, 0, 0, 1], "raycastTarget": true, "alignment": 4,
        "horizontalOverflow": 1, "lineSpacing": 1.5, "outlineWidth": 2, "outlineColor": [0, 0, 1, 1]}}]}]})"),
                                             "panel.json", holder, error))
      << error;
  engine::GameObject* go = holder.GetRootGameObjects()[0];
  const UIText* t = go->GetComponent<UIText>();
  ASSERT_TRUE(t);
  EXPECT_EQ(t->text, "HI");
  EXPECT_EQ(t->fontSize, 40);
  EXPECT_EQ(t->color, engine::Vector4(1, 0, 0, 1));
  EXPECT_TRUE(t->raycastTarget);
  EXPECT_EQ(t->alignment, engine::TextAnchor::MiddleCenter);
  EXPECT_EQ(t->horizontalOverflow, engine::Text::HorizontalWrapMode::Overflow);
  EXPECT_EQ(t->lineSpacing, 1.5f);
  EXPECT_EQ(t->outlineWidth, 2);
  EXPECT_EQ(t->outlineColor, engine::Vector4(0, 0, 1, 1));
  EXPECT_EQ(go->GetComponent<engine::Text>(), t);  // it is the engine's text for everything else
  for (engine::GameObject* root : std::vector<engine::GameObject*>(holder.GetRootGameObjects())) world_.engine().DestroyImmediate(root);
}

}  // namespace
}  // namespace cw
