// GateOperation: what a heart-value gate does, one table entry per operation: the name scene files
// use, the sign her gate, the level check and the map show, the signs a track file may type, how it
// changes her hearts, whether it reads as a loss, and the operands a track may give it. The game,
// the bot and the level tools all read this table; a new operation is one more entry in it.
// Standard library only.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "rules/ValueChangeType.h"

namespace cw::rules {

struct GateOperation {
  ValueChangeType type;
  std::string_view name;  // the member name in scene files ("CurItem": "除")
  std::string_view word;  // in messages: "a divide gate"
  std::string_view sign;  // shown before the operand: "÷2"
  // What a track file may type for it, the sign first; a designer types "/" for "÷".
  std::array<std::string_view, 3> typed;
  bool loss;  // never raises her hearts: drawn in the loss colours
  int minOperand, maxOperand;  // what a track may give it
  // An operand the arithmetic is not defined for (a divide gate of 0): the gate then leaves her
  // hearts as they are, and the tools refuse it.
  std::optional<int> undefinedOperand;
  // The exact result, in 64 bits; ApplyGate brings it back to 32.
  std::int64_t (*apply)(std::int64_t hearts, std::int64_t operand);

  // Whether this operation's arithmetic is defined for operand.
  constexpr bool Defined(int operand) const { return !undefinedOperand || operand != *undefinedOperand; }
};

// A track's largest operand, as for every count it gives.
inline constexpr int kMostOperand = 99;

// One entry per operation, in ValueChangeType order.
inline constexpr GateOperation kGateOperations[] = {
    {ValueChangeType::加, "加", "add", "+", {"+"}, false, 1, kMostOperand, std::nullopt,
     [](std::int64_t v, std::int64_t n) { return v + n; }},
    {ValueChangeType::减, "减", "subtract", "-", {"-"}, true, 1, kMostOperand, std::nullopt,
     [](std::int64_t v, std::int64_t n) { return v - n; }},
    // The letter x, as the gate's label font draws it.
    {ValueChangeType::乘, "乘", "multiply", "x", {"x", "*", "\xC3\x97"}, false, 1, kMostOperand, std::nullopt,
     [](std::int64_t v, std::int64_t n) { return v * n; }},
    // Truncates toward zero: 7 ÷ 2 is 3, -7 ÷ 2 is -3. INT32_MIN ÷ -1 fits in 64 bits.
    {ValueChangeType::除, "除", "divide", "\xC3\xB7", {"\xC3\xB7", "/"}, true, 1, kMostOperand, 0,
     [](std::int64_t v, std::int64_t n) { return v / n; }},
};

namespace gate_detail {
constexpr bool InOrder() {
  for (std::size_t i = 0; i < std::size(kGateOperations); ++i)
    if (static_cast<std::size_t>(kGateOperations[i].type) != i || kGateOperations[i].name.empty() ||
        kGateOperations[i].sign.empty() || kGateOperations[i].typed[0] != kGateOperations[i].sign)
      return false;
  return true;
}
}  // namespace gate_detail
static_assert(gate_detail::InOrder(), "the table lists the operations by number, each named, with a sign, typed with its own sign first");

// Every operation, in ValueChangeType order.
constexpr std::span<const GateOperation> GateOperations() { return kGateOperations; }
// The entry of type, or null for a number no entry has (bad level data).
const GateOperation* FindGateOperation(ValueChangeType type);

// A gate's arithmetic on her hearts. Results beyond the 32-bit range stop at its limits (a big
// multiplier pins the hearts high instead of wrapping round to a loss); an undefined operand or an
// unknown operation leaves hearts as they are.
int ApplyGate(ValueChangeType type, int hearts, int operand);
// The gate's label: sign and operand with no space ("+5", "x2", "÷2"); the operand alone for an
// unknown operation.
std::string GateLabel(ValueChangeType type, int operand);

}  // namespace cw::rules
