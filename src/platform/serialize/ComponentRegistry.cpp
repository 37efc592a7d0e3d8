/*
 * Holds the component types of the current engine run in one shared list and answers lookups by
 * name or by C++ type with linear scans. Add creates an entry with empty functions, which the
 * Register template then fills in. Pointers from Find and the reference held by a builder stay
 * valid until Clear destroys the entries.
 */
#include "platform/serialize/ComponentRegistry.h"

#include <deque>

#include "platform/app/Engine.h"

namespace engine {
namespace {
// A deque keeps every ComponentType at its address as types are added.
std::deque<ComponentType>& Types() {
  static std::deque<ComponentType> types;
  return types;
}
}  // namespace

ComponentType& ComponentRegistry::Add(std::string name, std::type_index type) {
  if (!Engine::Exists())
    throw std::logic_error("component type \"" + name + "\" registered while no Engine exists; register it once the Engine has started");
  for (const ComponentType& t : Types()) {
    if (t.name == name) throw std::logic_error("component type \"" + name + "\" is registered twice");
    if (t.type == type)
      throw std::logic_error("component type \"" + name + "\" is the C++ type already registered as \"" + t.name + "\"");
  }
  Types().push_back(ComponentType{std::move(name), type, {}, {}, {}, {}});
  return Types().back();
}

void ComponentRegistry::Clear() { Types().clear(); }

const ComponentType* ComponentRegistry::Find(std::string_view name) {
  for (const ComponentType& t : Types())
    if (t.name == name) return &t;
  return nullptr;
}

const ComponentType* ComponentRegistry::Find(const std::type_index& type) {
  for (const ComponentType& t : Types())
    if (t.type == type) return &t;
  return nullptr;
}

std::optional<DesignIssue> ComponentRegistry::CheckRules(const Component& component) {
  // isInstance has to pass before rule runs, because rule casts statically to its own type.
  // Registration order decides which issue is returned when several rules are broken.
  for (const ComponentType& t : Types())
    if (t.rule && t.isInstance(component))
      if (auto issue = t.rule(component)) return issue;
  return std::nullopt;
}

std::vector<std::string> ComponentRegistry::Names() {
  std::vector<std::string> names;
  for (const ComponentType& t : Types()) names.push_back(t.name);
  return names;
}

}  // namespace engine
