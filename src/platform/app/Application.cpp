/*
 * Answers which platform the program was built for and turns a locale into a language name.
 */
#include "platform/app/Application.h"

#include <cctype>

namespace engine {

// The platform is fixed at compile time by the compiler's macros.
RuntimePlatform Application::platform() {
#if defined(__ANDROID__)
  return RuntimePlatform::Android;
#elif defined(__EMSCRIPTEN__)
  return RuntimePlatform::WebGLPlayer;
#else
  return RuntimePlatform::LinuxPlayer;
#endif
}

// Reads letters up to the first separator, then the region: "zh_CN.UTF-8" gives "zh" and "CN",
// hence "ChineseSimplified". Letter case does not matter.
std::string Application::LanguageFromLocale(const std::string& locale) {
  std::string lang, region;
  size_t i = 0;
  while (i < locale.size() && std::isalpha(static_cast<unsigned char>(locale[i]))) lang += static_cast<char>(std::tolower(locale[i++]));
  if (i < locale.size() && (locale[i] == '_' || locale[i] == '-')) {
    ++i;
    while (i < locale.size() && std::isalpha(static_cast<unsigned char>(locale[i]))) region += static_cast<char>(std::toupper(locale[i++]));
  }
  if (lang == "zh") {
    // The part after the separator may be a script instead of a region, as in "zh-Hant".
    if (region == "TW" || region == "HK" || region == "MO" || region == "HANT") return "ChineseTraditional";
    if (region == "CN" || region == "SG" || region == "HANS") return "ChineseSimplified";
    return "Chinese";
  }
  static const std::pair<const char*, const char*> kNames[] = {
      {"en", "English"}, {"ja", "Japanese"}, {"ru", "Russian"}, {"pt", "Portuguese"}, {"vi", "Vietnamese"},
      {"fr", "French"},  {"de", "German"},   {"es", "Spanish"}, {"it", "Italian"},    {"ko", "Korean"}};
  for (const auto& [code, name] : kNames)
    if (lang == code) return name;
  // "C" and "POSIX" are the standard default locales and name no language.
  if (lang == "c" || lang == "posix") return "English";
  return "Unknown";
}

}  // namespace engine
