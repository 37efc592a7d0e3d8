// DesignChecks: rules a component's values must keep that no one field can say alone, such as a
// divisor that must not be 0. The game still loads such values and copes with them at run time;
// charmwalk-levelcheck refuses them at the place in the file that set them. A type adds its rules
// when it registers:
//   DesignChecks::Add<Gate>([](const Gate& g) -> std::optional<DesignIssue> {
//     if (g.divisor == 0) return DesignIssue{"divisor", "a divisor other than 0"};
//     return std::nullopt;
//   });
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <typeindex>

#include "platform/object/Component.h"

namespace engine {

struct DesignIssue {
  std::string field;     // the field at fault, named as in the files
  std::string expected;  // what the designer should have written, "expected ..." style
};

class DesignChecks {
 public:
  using Check = std::function<std::optional<DesignIssue>(const Component&)>;

  // One rule set per type: adding again replaces it (types are registered once per engine).
  template <class T>
  static void Add(std::function<std::optional<DesignIssue>(const T&)> check) {
    AddRaw(typeid(T), [check = std::move(check)](const Component& c) -> std::optional<DesignIssue> {
      if (const auto* t = dynamic_cast<const T*>(&c)) return check(*t);
      return std::nullopt;
    });
  }
  // The first rule the component breaks, if any.
  static std::optional<DesignIssue> Run(const Component& component);

 private:
  static void AddRaw(std::type_index type, Check check);
};

}  // namespace engine
