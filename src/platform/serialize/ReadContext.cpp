/*
 * Keeps the first error of a read and turns reference paths or child index lists into objects.
 * Lookups start at tops, so they find nothing until the reader has filled it.
 */
#include "platform/serialize/ReadContext.h"

#include <nlohmann/json.hpp>

#include "platform/object/GameObject.h"

namespace engine {

bool ReadContext::Fail(const std::string& expected, const Json* got) {
  if (!error.empty()) return false;
  error = file + ": " + (jsonPath.empty() ? "/" : jsonPath) + ": expected " + expected;
  if (got) {
    // A value longer than 60 characters is cut to 57 plus the dots, 60 again.
    std::string shown = got->dump();
    if (shown.size() > 60) shown = shown.substr(0, 57) + "...";
    error += ", got " + shown;
  }
  return false;
}

GameObject* ReadContext::Resolve(const std::string& path) const {
  const size_t slash = path.find('/');
  const std::string top = path.substr(0, slash);
  for (GameObject* candidate : tops) {
    // With two tops of the same name, a failed search below the first goes on to the second; a
    // path without a slash takes the first.
    if (candidate->name() != top) continue;
    if (slash == std::string::npos) return candidate;
    if (Transform* t = candidate->transform().Find(path.substr(slash + 1))) return &t->gameObject();
  }
  return nullptr;
}

GameObject* ReadContext::Resolve(const std::vector<int>& indices) const {
  if (indices.empty() || indices[0] < 0 || indices[0] >= static_cast<int>(tops.size())) return nullptr;
  GameObject* go = tops[indices[0]];
  for (size_t i = 1; i < indices.size(); ++i) {
    Transform* child = go->transform().GetChild(indices[i]);
    if (!child) return nullptr;
    go = &child->gameObject();
  }
  return go;
}

}  // namespace engine
