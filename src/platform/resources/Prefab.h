// Prefab: a template file ({"object": {...}}) kept as parsed JSON; GameObject::Instantiate builds
// a fresh copy of its object tree each time. Its name is the template object's name.
#pragma once

#include <string>

#include "platform/resources/Asset.h"
#include "platform/serialize/ReadContext.h"

namespace engine {

class Prefab : public Asset {
 public:
  Prefab(Json entry, std::string file) : entry_(std::move(entry)), file_(std::move(file)) {
    if (entry_.is_object() && entry_.contains("name") && entry_["name"].is_string()) set_name(entry_["name"].get<std::string>());
  }
  const Json& entry() const { return entry_; }
  const std::string& file() const { return file_; }

 private:
  Json entry_;
  std::string file_;
};

}  // namespace engine
