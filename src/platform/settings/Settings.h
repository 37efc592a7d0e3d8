// Settings: the build and deployment settings (service addresses, application ids, keys,
// ad-network defaults, stand-in options). They come from a JSON settings file whose top level
// is an object of key -> string, number or boolean, and from the environment: the variable
// CHARMWALK_<KEY IN UPPER SNAKE CASE> overrides the key ("orvConfigUrl" -> CHARMWALK_ORV_CONFIG_URL,
// "sdk.readyDelayMs" -> CHARMWALK_SDK_READY_DELAY_MS). Both are read once, at Load, which the
// Engine does as it starts (so values Set before that are replaced).
// Values are never logged: log lines name the key only. Main thread only for Load/Set; the
// getters may be called from any thread once loading is done.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class Settings {
 public:
  static constexpr const char* kFileName = "charmwalk.settings.json";

  // The file to read: `explicitFile` when given, else <dataDir>/charmwalk.settings.json when
  // it exists, else none (empty path).
  static std::filesystem::path Locate(const std::filesystem::path& explicitFile,
                                      const std::filesystem::path& dataDir);
  // Replaces every setting with those of `file` (empty: none) and the environment. A file
  // that is missing, not JSON, or not an object is skipped with an error line naming the file;
  // a value that is an array, object or null is skipped with a warning naming the key. Returns
  // false when the file was given but could not be used; the environment is still read.
  static bool Load(const std::filesystem::path& file);
  // Forgets everything (the environment too): tests start from here.
  static void Clear();
  // Sets one value as if the file held it (tests, tools); the environment still overrides it.
  static void Set(const std::string& key, const std::string& value);

  static bool Has(const std::string& key);
  // The raw text of a key: the environment override, else the file's value (numbers and
  // booleans in their JSON text), else nothing.
  static std::optional<std::string> Find(const std::string& key);
  static std::string GetString(const std::string& key, const std::string& fallback = "");
  // A value that does not parse (whole text) gives the fallback, with a warning naming the key.
  static int GetInt(const std::string& key, int fallback = 0);
  static double GetFloat(const std::string& key, double fallback = 0);
  // true/false, 1/0, yes/no, on/off, any case.
  static bool GetBool(const std::string& key, bool fallback = false);

  // "orvConfigUrl" -> "CHARMWALK_ORV_CONFIG_URL".
  static std::string EnvironmentName(const std::string& key);
};

}  // namespace engine
