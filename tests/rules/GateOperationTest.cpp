// The gate operations' table: each operation's arithmetic with the game's exact rounding (toward
// zero, stopped at the 32-bit limits), its label, and a table fit to be read by every reader of
// it: one sign per operation and no typed form that another's would swallow.
#include "rules/GateOperation.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>

namespace cw::rules {
namespace {

using Op = ValueChangeType;

TEST(GateOperation, EachOperationsArithmeticWithTheGamesRounding) {
  struct Case {
    Op op;
    int operand, hearts, result;
  };
  for (const Case& c : {
           Case{Op::加, 5, 3, 8},
           Case{Op::减, 5, 3, -2},  // clamping at 0 is the player's business
           Case{Op::乘, 2, 7, 14},
           Case{Op::除, 2, 7, 3},
           Case{Op::除, 2, -7, -3},  // toward zero, not down
           Case{Op::除, -2, 7, -3},
           Case{Op::除, 0, 9, 9},  // undefined: her hearts stay
           Case{Op::乘, 2, INT_MAX, INT_MAX},  // pinned high, not wrapped round to a loss
           Case{Op::减, 1, INT_MIN, INT_MIN},
           Case{Op::除, -1, INT_MIN, INT_MAX},
           Case{static_cast<Op>(7), 5, 4, 4},  // no such operation: unchanged
           Case{static_cast<Op>(-1), 5, 4, 4},
       }) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.op)) + " " + std::to_string(c.operand) + " on " + std::to_string(c.hearts));
    EXPECT_EQ(ApplyGate(c.op, c.hearts, c.operand), c.result);
  }
}

TEST(GateOperation, LabelsAndWhatReadsAsALoss) {
  struct Case {
    Op op;
    int operand;
    const char* label;
    bool loss;
  };
  for (const Case& c : {Case{Op::加, 5, "+5", false}, Case{Op::减, 3, "-3", true}, Case{Op::乘, 2, "x2", false},
                        Case{Op::除, 2, "\u00f72", true}}) {
    EXPECT_EQ(GateLabel(c.op, c.operand), c.label);
    ASSERT_NE(FindGateOperation(c.op), nullptr);
    EXPECT_EQ(FindGateOperation(c.op)->loss, c.loss) << c.label;
  }
  EXPECT_EQ(GateLabel(static_cast<Op>(9), 4), "4");
  EXPECT_EQ(FindGateOperation(static_cast<Op>(9)), nullptr);
}

TEST(GateOperation, TheTableCanBeReadWithoutDoubt) {
  std::set<std::string_view> names, signs;
  for (const GateOperation& op : GateOperations()) {
    SCOPED_TRACE(std::string(op.name));
    EXPECT_TRUE(names.insert(op.name).second) << "two operations of one name";
    EXPECT_TRUE(signs.insert(op.sign).second) << "two operations of one sign";
    EXPECT_FALSE(op.word.empty());
    EXPECT_LE(1, op.minOperand);
    EXPECT_LE(op.minOperand, op.maxOperand);
    EXPECT_LE(op.maxOperand, kMostOperand);
    // Every operand a track may give it is defined, and stays in range on any hearts she holds.
    for (int n = op.minOperand; n <= op.maxOperand; ++n) EXPECT_TRUE(op.Defined(n)) << n;
    // A typed form that begins another operation's would read that one's gates as its own.
    for (std::string_view typed : op.typed) {
      if (typed.empty()) continue;
      for (const GateOperation& other : GateOperations())
        for (std::string_view theirs : other.typed)
          if (&other != &op && !theirs.empty()) {
            EXPECT_FALSE(theirs.starts_with(typed)) << typed << " begins " << theirs;
          }
      // A form ending in a digit would run into its operand.
      EXPECT_EQ(std::string_view("0123456789").find(typed.back()), std::string_view::npos) << typed;
    }
  }
}

}  // namespace
}  // namespace cw::rules
