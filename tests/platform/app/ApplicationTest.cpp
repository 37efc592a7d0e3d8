// Application: the device language read from a POSIX locale.
#include "platform/app/Application.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

// Checks a table of locale strings against the expected language names, and that Quit sets a flag
// the caller can read while the process goes on.
TEST(ApplicationTest, TheLanguageComesFromTheLocale) {
  // For Chinese the region or script decides, and a bare "zh" stays plain "Chinese". Letter case
  // and the encoding suffix make no difference, as "EN_gb" and "C.UTF-8" show.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"zh_CN.UTF-8", "ChineseSimplified"},
      {"zh_SG", "ChineseSimplified"},
      {"zh-Hans", "ChineseSimplified"},
      {"zh_TW.UTF-8", "ChineseTraditional"},
      {"zh_HK", "ChineseTraditional"},
      {"zh-Hant-TW", "ChineseTraditional"},
      {"zh", "Chinese"},
      {"en_US.UTF-8", "English"},
      {"EN_gb", "English"},
      {"C", "English"},
      {"POSIX", "English"},
      {"C.UTF-8", "English"},
      {"ja_JP.eucJP", "Japanese"},
      {"ru_RU", "Russian"},
      {"pt_BR.UTF-8", "Portuguese"},
      {"vi_VN", "Vietnamese"},
      {"", "Unknown"},
      {"xx_YY", "Unknown"},
      {"1234", "Unknown"},
  };
  for (const auto& [locale, language] : cases) EXPECT_EQ(Application::LanguageFromLocale(locale), language) << locale;
}

TEST(ApplicationTest, QuitIsOnlyARequest) {
  // The state is static and outlives a test, so a quit request left by earlier code would fail the
  // first check.
  Application::MutableState() = Application::State{};
  EXPECT_FALSE(Application::quitRequested());
  Application::Quit();
  EXPECT_TRUE(Application::quitRequested());
  EXPECT_EQ(Application::platform(), RuntimePlatform::LinuxPlayer);
}

}  // namespace
}  // namespace engine
