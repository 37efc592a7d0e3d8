/*
 * Checks the outer shape of a cached JSON document and wraps it as a Prefab.
 */
#include "platform/resources/Prefab.h"

#include "platform/resources/JsonFileCache.h"

namespace engine {

std::shared_ptr<Prefab> Prefab::ReadFile(const std::filesystem::path& file, std::string& error) {
  auto doc = JsonFileCache::Read(file, error);
  if (!doc) return nullptr;
  if (!doc->is_object() || !doc->contains("object") || !(*doc)["object"].is_object() || doc->size() != 1) {
    error = "/: expected a template {\"object\": {...}} and nothing else";
    return nullptr;
  }
  // Points into the shared document, which the Prefab keeps alive; moving the pointer doesn't move
  // the document.
  const Json& object = (*doc)["object"];
  return std::make_shared<Prefab>(std::move(doc), &object, file.string());
}

}  // namespace engine
