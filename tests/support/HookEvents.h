// HookEvents: the list in which a test's components write down what ran ("Probe.Awake"), for
// the test to compare with the order it expects. Each test clears it first.
#pragma once

#include <string>
#include <vector>

namespace cw::test {

inline std::vector<std::string>& HookEvents() {
  static std::vector<std::string> events;
  return events;
}

}  // namespace cw::test
