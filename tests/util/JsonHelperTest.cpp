// JSON text in and out: order kept, compact form, empty and malformed input.
#include "util/JsonHelper.h"

#include <gtest/gtest.h>

#include "platform/log/LogCapture.h"

namespace cw {
namespace {

using engine::LogLevel;

// Runs the JSON helper in both directions, with an empty result, not an exception, standing for
// failure. Tests that care about logging create a LogCapture before the calls and then count its
// error lines, because a null or empty argument is logged while text that does not parse is
// refused silently.
TEST(JsonHelperTest, SerializeIsCompactAndKeepsInsertionOrder) {
  Json obj = Json::object();
  obj["zeta"] = "1";
  obj["alpha"] = Json::array({1, 2.5, true, nullptr});
  obj["mid"] = Json::object({{"b", "x"}, {"a", "y"}});
  EXPECT_EQ(JsonHelper::Serialize(obj), R"({"zeta":"1","alpha":[1,2.5,true,null],"mid":{"b":"x","a":"y"}})");
  StringMap params;
  params["time"] = "t";
  params["deviceid"] = "d\"q";
  EXPECT_EQ(JsonHelper::NetSerialize(params), R"({"time":"t","deviceid":"d\"q"})");
}

TEST(JsonHelperTest, NullArgumentLogsAndGivesNothing) {
  engine::LogCapture log;
  EXPECT_FALSE(JsonHelper::Serialize(Json()));
  EXPECT_FALSE(JsonHelper::NetSerialize(Json()));
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
  EXPECT_TRUE(log.Has(LogLevel::Error, "JsonHelper Serialize, obj is null!"));
}

TEST(JsonHelperTest, InvalidUtf8IsReplacedNotThrown) {
  // The literal is split because a hex escape swallows every hex digit after it, and "b" is one.
  Json obj = {{"k", std::string("a\xff" "b")}};
  auto text = JsonHelper::Serialize(obj);
  ASSERT_TRUE(text);
  // EF BF BD is the UTF-8 form of U+FFFD, the replacement character, here in place of the lone FF
  // byte.
  EXPECT_NE(text->find("a\xEF\xBF\xBD" "b"), std::string::npos);
}

TEST(JsonHelperTest, DerializeAsDicGivesOnlyTopLevelObjects) {
  engine::LogCapture log;
  auto empty = JsonHelper::DerializeAsDic("{}");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
  auto obj = JsonHelper::DerializeAsDic(R"({"b":1,"a":{"x":[1,"y",null,2.5,false]}})");
  ASSERT_TRUE(obj);
  // "b" comes first although "a" sorts before it, so parsing keeps the order of the text.
  EXPECT_EQ(obj->begin().key(), "b");
  EXPECT_EQ((*obj)["a"]["x"][1], "y");
  EXPECT_EQ(log.Count(LogLevel::Error), 0);

  // The first three are valid JSON but not objects; the last is a complete object with text after
  // it.
  for (const char* bad : {"[1,2]", "\"text\"", "42", "{\"a\":", "not json", "{} trailing"}) {
    EXPECT_FALSE(JsonHelper::DerializeAsDic(bad)) << bad;
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 0);  // no log line for text that does not parse

  EXPECT_FALSE(JsonHelper::DerializeAsDic(""));
  EXPECT_TRUE(log.Has(LogLevel::Error, "JsonHelper DerializeAsDic, jsonStr is null or empty!"));
}

TEST(JsonHelperTest, ValueTextIsTheTextFormOfAValue) {
  EXPECT_EQ(JsonHelper::ValueText(Json("7")), "7");
  EXPECT_EQ(JsonHelper::ValueText(Json(7)), "7");
  EXPECT_EQ(JsonHelper::ValueText(Json(30.5)), "30.5");
  EXPECT_EQ(JsonHelper::ValueText(Json()), "");
  EXPECT_EQ(JsonHelper::ValueText(Json(true)), "true");
}

}  // namespace
}  // namespace cw
