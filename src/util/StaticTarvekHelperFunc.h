// StaticTarvekHelperFunc: lookups of descendants by path that log what is missing, stored tags
// and interface alpha. The lookups never fail hard: a missing path logs and gives null.
#pragma once

#include <string>
#include <string_view>

#include "platform/log/Log.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "util/Format.h"

namespace cw {

class StaticTarvekHelperFunc {
 public:
  // The descendant at the relative path goName ("Top/Title"), or null with the warning
  // "cann't find go, name={0} ".
  static engine::GameObject* FindGo(const engine::Transform* tr, std::string_view goName);
  static engine::GameObject* FindGo(const engine::GameObject* go, std::string_view goName);

  // The same lookup, then the component of type T on the found object; a path that finds
  // nothing logs the error "{0} node is null".
  template <class T>
  static T* FindComponent(const engine::Transform* tr, std::string_view name) {
    engine::Transform* found = tr ? tr->Find(name) : nullptr;
    if (!found) {
      engine::Log::Error(Format("{0} node is null", name));
      return nullptr;
    }
    return found->gameObject().GetComponent<T>();
  }
  template <class T>
  static T* FindComponent(const engine::GameObject* go, std::string_view name) {
    return FindComponent<T>(go ? &go->transform() : nullptr, name);
  }
  template <class T>
  static T* FindComponent(const engine::Component* root, std::string_view name) {
    return FindComponent<T>(root ? &root->transform() : nullptr, name);
  }

  // The image on the descendant at imgName; a path that finds nothing logs the error
  // "cann't find Image, imgName={0} ", an object without an image gives null quietly.
  static engine::Image* FindImage(const engine::Transform* tr, std::string_view imgName);
  static engine::Image* FindImage(const engine::GameObject* go, std::string_view imgName);

  // Keeps the graphic's colour and replaces its alpha; a null graphic is left alone.
  static void SetAlpha(engine::Graphic* graphic, float alpha);

  // Stores the integer 1 under tagName.
  static void AddTag(const std::string& tagName);
  // A value is stored under tagName and it is 1.
  static bool HasTag(const std::string& tagName);
};

}  // namespace cw
