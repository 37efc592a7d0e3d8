/*
 * Keeps one check per C++ type in a shared list and runs them in the order first added, stopping
 * at the first issue.
 */
#include "platform/serialize/DesignChecks.h"

#include <utility>
#include <vector>

namespace engine {
namespace {

std::vector<std::pair<std::type_index, DesignChecks::Check>>& Checks() {
  static std::vector<std::pair<std::type_index, DesignChecks::Check>> checks;
  return checks;
}

}  // namespace

void DesignChecks::AddRaw(std::type_index type, Check check) {
  for (auto& [t, c] : Checks()) {
    if (t == type) {
      // Replacing in place keeps the type's position in the run order.
      c = std::move(check);
      return;
    }
  }
  Checks().emplace_back(type, std::move(check));
}

std::optional<DesignIssue> DesignChecks::Run(const Component& component) {
  for (const auto& [type, check] : Checks())
    if (auto issue = check(component)) return issue;
  return std::nullopt;
}

}  // namespace engine
