/*
 * Finds a gate's table entry from its number; the arithmetic and the label share that lookup, so
 * both treat the same numbers as unknown.
 */
#include "rules/GateOperation.h"

#include <algorithm>
#include <climits>

namespace cw::rules {

const GateOperation* FindGateOperation(ValueChangeType type) {
  const auto i = static_cast<std::int64_t>(type);
  // The header's static_assert keeps entry i at number i, so the number can index directly.
  return i >= 0 && i < static_cast<std::int64_t>(std::size(kGateOperations)) ? &kGateOperations[i] : nullptr;
}

int ApplyGate(ValueChangeType type, int hearts, int operand) {
  const GateOperation* op = FindGateOperation(type);
  if (!op || !op->Defined(operand)) return hearts;
  // 100000 hearts times 99999 is 9999900000 in 64 bits and comes back as 2147483647.
  return static_cast<int>(std::clamp<std::int64_t>(op->apply(hearts, operand), INT_MIN, INT_MAX));
}

std::string GateLabel(ValueChangeType type, int operand) {
  const GateOperation* op = FindGateOperation(type);
  return (op ? std::string(op->sign) : std::string()) + std::to_string(operand);
}

}  // namespace cw::rules
