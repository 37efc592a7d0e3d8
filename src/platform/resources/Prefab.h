// Prefab: a template file ({"object": {...}}) kept as parsed JSON; GameObject::Instantiate builds
// a fresh copy of its object tree each time. Its name is the template object's name.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/resources/Asset.h"
#include "platform/serialize/ReadContext.h"

namespace engine {

class Prefab : public Asset {
 public:
  Prefab(Json entry, std::string file)
      : Prefab(std::make_shared<const Json>(std::move(entry)), nullptr, std::move(file)) {}
  // The template's object inside a document it shares (the parsed file, kept by JsonFileCache);
  // null: the whole document.
  Prefab(std::shared_ptr<const Json> doc, const Json* entry, std::string file)
      : doc_(std::move(doc)), entry_(entry ? entry : doc_.get()), file_(std::move(file)) {
    if (entry_->is_object() && entry_->contains("name") && (*entry_)["name"].is_string())
      set_name((*entry_)["name"].get<std::string>());
  }
  const Json& entry() const { return *entry_; }
  const std::string& file() const { return file_; }

 // The template file read as the game reads it (the level checker reads it the same way):
  // nothing, with `error` saying why, when it cannot be read, is not JSON within the depth limit
  // or is not {"object": {...}} and nothing else.
  static std::shared_ptr<Prefab> ReadFile(const std::filesystem::path& file, std::string& error);

 private:
  std::shared_ptr<const Json> doc_;
  const Json* entry_;
  std::string file_;
};

}  // namespace engine
