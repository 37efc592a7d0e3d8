// ComponentRegistry: component types by name, so scene and template files can add them and set
// their fields by their documented names. Each type is registered once, at start-up:
//   ComponentRegistry::Register<Pools>("Pools")
//       .Field("recycleBinCollection", &Pools::recycleBinCollection)
//       .Field("cullExcessObjectsInterval", &Pools::cullExcessObjectsInterval);
// What is registered belongs to one engine run: an Engine starts with its own types only, and
// the program registers its types once the Engine exists. A name or a C++ type registered a
// second time in a run is a mistake of the program: Register throws std::logic_error naming it,
// rather than let one registration silently replace the other. Registering while no Engine
// exists throws as well, since the next Engine would drop it unseen.
//
// A type may also give a rule its values must keep that no one field can say alone, such as a
// divisor that must not be 0. The game still loads such values and copes with them at run time;
// charmwalk-levelcheck refuses them at the place in the file that set them:
//   ComponentRegistry::Register<Gate>("Gate").Field(...).Rule([](const Gate& g) -> std::optional<DesignIssue> {
//     if (g.divisor == 0) return DesignIssue{"divisor", "a divisor other than 0"};
//     return std::nullopt;
//   });
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/object/GameObject.h"
#include "platform/serialize/FieldCodec.h"

namespace engine {

// A broken rule: the field at fault, named as in the files, and what the designer should have
// written ("expected ..." style).
struct DesignIssue {
  std::string field;
  std::string expected;
};

struct ComponentType {
  std::string name;
  std::type_index type = typeid(void);
  std::function<Component*(GameObject&)> add;
  std::function<bool(const Component&)> isInstance;
  FieldList<Component> fields;
  std::function<std::optional<DesignIssue>(const Component&)> rule;  // empty: no rule
};

template <class T>
class ComponentTypeBuilder {
 public:
  explicit ComponentTypeBuilder(ComponentType& type) : type_(type) {}
  template <class V, class Owner>
  ComponentTypeBuilder& Field(std::string name, V Owner::*member) {
    static_assert(std::is_base_of_v<Owner, T>, "the field must belong to the type or a base of it");
    // Straight to the member: one call per field read, and two functions per field rather than four.
    const auto m = static_cast<V T::*>(member);
    type_.fields.AddRaw({std::move(name),
                         [m](Component& c, const Json& j, ReadContext& ctx) { return FieldCodec<V>::Read(static_cast<T&>(c).*m, j, ctx); },
                         [m](const Component& c, WriteContext& ctx) { return FieldCodec<V>::Write(static_cast<const T&>(c).*m, ctx); }});
    return *this;
  }
  // A count or a size, refused outside [min, max] (FieldList::Add).
  template <class V, class Owner>
  ComponentTypeBuilder& Field(std::string name, V Owner::*member, long long min, long long max) {
    static_assert(std::is_base_of_v<Owner, T>, "the field must belong to the type or a base of it");
    static_assert(std::is_integral_v<V>, "a ceiling is for integer fields");
    const auto m = static_cast<V T::*>(member);
    type_.fields.AddRaw({std::move(name),
                         [m, min, max](Component& c, const Json& j, ReadContext& ctx) {
                           return ReadInRange(static_cast<T&>(c).*m, j, ctx, min, max);
                         },
                         [m](const Component& c, WriteContext& ctx) { return FieldCodec<V>::Write(static_cast<const T&>(c).*m, ctx); }});
    return *this;
  }
  ComponentTypeBuilder& Rule(std::function<std::optional<DesignIssue>(const T&)> rule) {
    type_.rule = [rule = std::move(rule)](const Component& c) { return rule(static_cast<const T&>(c)); };
    return *this;
  }

 private:
  ComponentType& type_;
};

class ComponentRegistry {
 public:
  template <class T>
  static ComponentTypeBuilder<T> Register(std::string name) {
    ComponentType& type = Add(std::move(name), typeid(T));
    type.add = [](GameObject& go) -> Component* { return go.AddComponent<T>(); };
    type.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    // Cleared in place: assigning a fresh list leaves clang 14 (the web build's) without its destructor.
    type.fields.Clear();
    return ComponentTypeBuilder<T>(type);
  }
  static const ComponentType* Find(std::string_view name);
  static const ComponentType* Find(const std::type_index& type);
  static std::vector<std::string> Names();
  // The first rule the component breaks, of its type or of a registered base type, if any.
  static std::optional<DesignIssue> CheckRules(const Component& component);
  // Forgets every type; the Engine calls it as it starts and as it goes.
  static void Clear();

 private:
  static ComponentType& Add(std::string name, std::type_index type);
};

}  // namespace engine
