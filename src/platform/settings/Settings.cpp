/*
 * Holds settings as text under string keys and parses them when asked. Load fills one map from a
 * JSON file and one from environment variables; Find looks in the environment first, so a variable
 * beats both the file and a value given by Set. The typed getters go through Find and return the
 * caller's fallback when a key is absent or its text does not parse. A shared mutex guards both
 * maps.
 */
#include "platform/settings/Settings.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <mutex>
#include <shared_mutex>

#include <unistd.h>  // environ

#include <nlohmann/json.hpp>

#include "platform/log/Log.h"
#include "platform/resources/FileContents.h"

namespace engine {
namespace {

constexpr const char* kEnvPrefix = "CHARMWALK_";
// A settings file is a few hundred bytes of keys.
constexpr std::uintmax_t kMaxSettingsBytes = 1u << 20;

struct Store {
  std::shared_mutex mutex;
  std::map<std::string, std::string> file;         // key -> text
  std::map<std::string, std::string> environment;  // CHARMWALK_... -> text
};

Store& TheStore() {
  static Store store;
  return store;
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

void ReadEnvironment(std::map<std::string, std::string>& out) {
  out.clear();
  const std::string prefix = kEnvPrefix;
  for (char** e = environ; e && *e; ++e) {
    std::string entry = *e;
    if (entry.rfind(prefix, 0) != 0) continue;
    const auto eq = entry.find('=');
    if (eq == std::string::npos) continue;
    // Splits at the first equals sign, so CHARMWALK_A=b=c stores b=c.
    out[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
}

// Reads the file into `out`; false when it cannot be used at all.
bool ReadFile(const std::filesystem::path& file, std::map<std::string, std::string>& out) {
  std::string error;
  const auto parsed = ReadJsonFile(file, error, kMaxSettingsBytes);
  if (!parsed) {
    Log::Error("Settings: " + file.string() + ": " + error + "; no settings read from it");
    return false;
  }
  const nlohmann::ordered_json& doc = *parsed;
  if (!doc.is_object()) {
    Log::Error("Settings: " + file.string() + " is not a JSON object of settings");
    return false;
  }
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const nlohmann::ordered_json& v = it.value();
    if (v.is_string()) {
      out[it.key()] = v.get<std::string>();
    } else if (v.is_boolean() || v.is_number()) {
      // Numbers and booleans are kept as their JSON text, such as 0.5 or true, which the getters
      // parse again.
      out[it.key()] = v.dump();
    } else {
      Log::Warning("Settings: \"" + it.key() + "\" is not a string, number or boolean; skipped");
    }
  }
  return true;
}

}  // namespace

// Turns "audio.masterVolume" into CHARMWALK_AUDIO_MASTER_VOLUME: the dot and the capital after the
// r each give an underscore. Different keys can meet in one name: "a.b" and "aB" both give
// CHARMWALK_A_B.
std::string Settings::EnvironmentName(const std::string& key) {
  std::string out = kEnvPrefix;
  char prev = 0;
  for (char c : key) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (std::isalnum(u)) {
      // A capital after a lower-case letter or digit starts a new word.
      if (std::isupper(u) && prev && (std::islower(static_cast<unsigned char>(prev)) ||
                                      std::isdigit(static_cast<unsigned char>(prev)))) {
        out += '_';
      }
      out += static_cast<char>(std::toupper(u));
      prev = c;
    } else {
      if (!out.empty() && out.back() != '_') out += '_';
      // Forgets the letter before the separator, so "audio.Volume" gets one underscore, not two.
      prev = 0;
    }
  }
  while (!out.empty() && out.back() == '_') out.pop_back();
  return out;
}

std::filesystem::path Settings::Locate(const std::filesystem::path& explicitFile,
                                       const std::filesystem::path& dataDir) {
  // Returned unchecked, so a wrong path shows up as an error in Load. A missing file in dataDir
  // just gives an empty path, which Load takes as no file.
  if (!explicitFile.empty()) return explicitFile;
  if (dataDir.empty()) return {};
  std::error_code ec;
  const auto candidate = dataDir / kFileName;
  return std::filesystem::is_regular_file(candidate, ec) ? candidate : std::filesystem::path{};
}

bool Settings::Load(const std::filesystem::path& file) {
  std::map<std::string, std::string> values, environment;
  bool ok = true;
  if (!file.empty()) ok = ReadFile(file, values);
  ReadEnvironment(environment);
  Store& store = TheStore();
  // Both new maps are filled before the lock is taken, so readers do not wait for the file and see
  // the two change together. A file that fails still replaces the old values with none, while the
  // environment applies.
  std::unique_lock lock(store.mutex);
  store.file = std::move(values);
  store.environment = std::move(environment);
  return ok;
}

void Settings::Clear() {
  Store& store = TheStore();
  std::unique_lock lock(store.mutex);
  store.file.clear();
  store.environment.clear();
}

void Settings::Set(const std::string& key, const std::string& value) {
  Store& store = TheStore();
  std::unique_lock lock(store.mutex);
  // Goes into the file's map, so the next Load drops it.
  store.file[key] = value;
}

std::optional<std::string> Settings::Find(const std::string& key) {
  Store& store = TheStore();
  std::shared_lock lock(store.mutex);
  if (auto it = store.environment.find(EnvironmentName(key)); it != store.environment.end()) return it->second;
  if (auto it = store.file.find(key); it != store.file.end()) return it->second;
  return std::nullopt;
}

bool Settings::Has(const std::string& key) { return Find(key).has_value(); }

std::string Settings::GetString(const std::string& key, const std::string& fallback) {
  auto v = Find(key);
  return v ? *v : fallback;
}

int Settings::GetInt(const std::string& key, int fallback) {
  auto v = Find(key);
  if (!v) return fallback;
  errno = 0;
  char* end = nullptr;
  const long n = std::strtol(v->c_str(), &end, 10);
  // strtol stops at the first character it cannot use, so "12px" leaves end at the p and is
  // refused. Empty text needs its own check, as end is then at the terminator and n is 0.
  // 3000000000 fits a 64-bit long but not an int, so it falls back too.
  if (v->empty() || *end != '\0' || errno == ERANGE || n < INT32_MIN || n > INT32_MAX) {
    Log::Warning("Settings: \"" + key + "\" is not a whole number; the default is used");
    return fallback;
  }
  return static_cast<int>(n);
}

double Settings::GetFloat(const std::string& key, double fallback) {
  auto v = Find(key);
  if (!v) return fallback;
  // Cleared first because a successful strtod does not reset errno; 1e999 overflows and gives the
  // fallback.
  errno = 0;
  char* end = nullptr;
  const double d = std::strtod(v->c_str(), &end);
  if (v->empty() || *end != '\0' || errno == ERANGE) {
    Log::Warning("Settings: \"" + key + "\" is not a number; the default is used");
    return fallback;
  }
  return d;
}

bool Settings::GetBool(const std::string& key, bool fallback) {
  auto v = Find(key);
  if (!v) return fallback;
  const std::string t = Lower(*v);
  // Case is ignored but the whole word must match: "Yes" is true, while "2" gives the fallback
  // with a warning.
  if (t == "true" || t == "1" || t == "yes" || t == "on") return true;
  if (t == "false" || t == "0" || t == "no" || t == "off") return false;
  Log::Warning("Settings: \"" + key + "\" is not true or false; the default is used");
  return fallback;
}

}  // namespace engine
