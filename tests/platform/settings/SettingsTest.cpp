// Settings: the file, the environment over it, typed reads, and that no value reaches the log.
#include "platform/settings/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/app/Engine.h"
#include "platform/log/LogCapture.h"
#include "support/TestEngine.h"

namespace engine {
namespace {

// Settings is used through static calls and environment variables belong to the process, so both
// would leak from one test into the next. TearDown undoes them; SetEnv records which names to
// unset.
class SettingsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (const char* name : set_) unsetenv(name);
    Settings::Clear();
  }
  // Uses the same file name each time, so a second call replaces the first file. The stream is a
  // temporary that closes at the end of its statement, so the text is on disk before the path is
  // returned.
  std::filesystem::path Write(const std::string& text) {
    const auto path = dir_ / "charmwalk.settings.json";
    std::ofstream(path) << text;
    return path;
  }
  // Only the pointer is kept until TearDown, so the name must live that long; the tests pass
  // string literals.
  void SetEnv(const char* name, const char* value) {
    setenv(name, value, 1);
    set_.push_back(name);
  }

  cw::test::TempDir dir_;
  LogCapture log_;
  std::vector<const char*> set_;
};

TEST_F(SettingsTest, KeysMapToUpperSnakeEnvironmentNames) {
  // Dots and hyphens become underscores, and a capital after a small letter or digit starts a new
  // word: "level2Url" gives LEVEL2_URL. A run of capitals is not split, so "HTTPPort" stays one
  // word.
  const std::pair<const char*, const char*> cases[] = {
      {"orvConfigUrl", "CHARMWALK_ORV_CONFIG_URL"},
      {"appid", "CHARMWALK_APPID"},
      {"sdk.readyDelayMs", "CHARMWALK_SDK_READY_DELAY_MS"},
      {"aes-password", "CHARMWALK_AES_PASSWORD"},
      {"level2Url", "CHARMWALK_LEVEL2_URL"},
      {"HTTPPort", "CHARMWALK_HTTPPORT"},
  };
  for (const auto& [key, env] : cases) EXPECT_EQ(Settings::EnvironmentName(key), env) << key;
}

TEST_F(SettingsTest, TheFileGivesTypedValuesAndTheEnvironmentOverridesIt) {
  SetEnv("CHARMWALK_CHANNEL", "7");
  SetEnv("CHARMWALK_ONLY_IN_ENV", "from env");
  ASSERT_TRUE(Settings::Load(Write(R"({"orvConfigUrl": "http://127.0.0.1:9/config", "channel": 1,
      "interTime": 30.5, "adsOn": true, "list": [1, 2], "none": null})")));
  EXPECT_EQ(Settings::GetString("orvConfigUrl"), "http://127.0.0.1:9/config");
  // The file says 1 and the environment says 7.
  EXPECT_EQ(Settings::GetInt("channel"), 7);
  EXPECT_EQ(Settings::GetString("onlyInEnv"), "from env");
  EXPECT_DOUBLE_EQ(Settings::GetFloat("interTime"), 30.5);
  EXPECT_TRUE(Settings::GetBool("adsOn"));
  // Lists and nulls have no single value to return, so the keys count as absent, but the load as a
  // whole still succeeds.
  EXPECT_FALSE(Settings::Has("list"));
  EXPECT_FALSE(Settings::Has("none"));
  EXPECT_TRUE(log_.HasFragment(LogLevel::Warning, "\"list\""));
  EXPECT_EQ(Settings::GetString("missing", "fallback"), "fallback");
  // Loading again replaces everything that came before.
  ASSERT_TRUE(Settings::Load(Write(R"({"other": "x"})")));
  EXPECT_FALSE(Settings::Has("orvConfigUrl"));
  // The channel is not in the second file, so this 7 can come from the environment alone.
  EXPECT_EQ(Settings::GetInt("channel"), 7);
}

TEST_F(SettingsTest, ValuesThatDoNotParseGiveTheFallback) {
  Settings::Set("n", "12abc");
  Settings::Set("big", "99999999999");
  Settings::Set("f", "1.5x");
  Settings::Set("yes", "Yes");
  Settings::Set("off", "OFF");
  Settings::Set("maybe", "maybe");
  // Leading digits are not enough: the whole text must be a number.
  EXPECT_EQ(Settings::GetInt("n", -1), -1);
  // 99999999999 is beyond the 32-bit maximum of 2147483647, so it is refused and not wrapped or
  // clamped.
  EXPECT_EQ(Settings::GetInt("big", -1), -1);
  EXPECT_DOUBLE_EQ(Settings::GetFloat("f", 2.0), 2.0);
  EXPECT_TRUE(Settings::GetBool("yes"));
  // The fallback is true, so false can only come from reading "OFF", whatever its case.
  EXPECT_FALSE(Settings::GetBool("off", true));
  EXPECT_TRUE(Settings::GetBool("maybe", true));
  EXPECT_TRUE(log_.HasFragment(LogLevel::Warning, "\"n\""));
}

TEST_F(SettingsTest, ABadFileIsReportedByNameAndNoValueIsEverLogged) {
  const std::string secret = "s3cr3t-aes-password";
  SetEnv("CHARMWALK_AES_PASSWORD", secret.c_str());
  // The second text is valid JSON but its root is a list, not an object. It holds the secret, so
  // an error message that quoted the content would give it away.
  for (const char* text : {"{not json", "[\"s3cr3t-aes-password\"]"}) {
    EXPECT_FALSE(Settings::Load(Write(text)));
    EXPECT_TRUE(log_.HasFragment(LogLevel::Error, (dir_ / "charmwalk.settings.json").string())) << text;
    EXPECT_EQ(Settings::GetString("aesPassword"), secret);  // the environment is still read
  }
  EXPECT_FALSE(Settings::Load(dir_ / "missing.json"));
  Settings::Set("aesPassword", secret);
  // These reads fail to parse, which is where a warning might be tempted to show the offending
  // value.
  Settings::GetInt("aesPassword");
  Settings::GetBool("aesPassword");
  ASSERT_TRUE(Settings::Load(Write(R"({"aesVector": {"s3cr3t-aes-password": 1}})")));
  for (const auto& line : log_.Lines()) EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
}

TEST_F(SettingsTest, TheEngineReadsTheFileNamedOrTheOneInTheDataFolder) {
  EXPECT_EQ(Settings::Locate("", dir_.path()), std::filesystem::path());
  const auto inData = Write(R"({"where": "data folder"})");
  EXPECT_EQ(Settings::Locate("", dir_.path()), inData);
  const auto named = dir_ / "other.json";
  std::ofstream(named) << R"({"where": "named"})";
  // A file named explicitly wins even though the data folder has one too.
  EXPECT_EQ(Settings::Locate(named, dir_.path()), named);
  EngineDesc desc;
  desc.dataDir = dir_.path();
  {
    // The block ends this engine before the next one is built with different settings.
    Engine engine(desc);
    EXPECT_EQ(Settings::GetString("where"), "data folder");
  }
  desc.settingsFile = named;
  {
    Engine engine(desc);
    EXPECT_EQ(Settings::GetString("where"), "named");
  }
}

}  // namespace
}  // namespace engine
