/*
 * Converts coin balances between decimal text and GMP integers.
 */
#include "core/data/CoinAmount.h"

namespace cw {

std::optional<CoinAmount> ParseCoinAmount(std::string_view text) {
  std::string_view digits = text;
  if (!digits.empty() && digits.front() == '-') digits.remove_prefix(1);
  // Needed before set_str, which also accepts white space such as "1 000". A lone "-" leaves
  // digits empty and is refused.
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  CoinAmount value;
  if (value.set_str(std::string(text), 10) != 0) return std::nullopt;
  return value;
}

std::string CoinAmountText(const CoinAmount& amount) { return amount.get_str(10); }

}  // namespace cw
