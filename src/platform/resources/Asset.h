// Asset: a resource loaded by path (a template, a text, later clips and textures). Assets are
// engine objects, so they have an instance id that identifies them.
#pragma once

#include <string>

#include "platform/object/Object.h"

namespace engine {

class Asset : public Object {
 public:
  // The resource path it was loaded from ("Prefab/Pool"), without extension.
  const std::string& resourcePath() const { return resourcePath_; }
  void set_resourcePath(std::string path) { resourcePath_ = std::move(path); }

 private:
  std::string resourcePath_;
};

}  // namespace engine
