// CoinAmount: the coin balance, an arbitrary-precision signed integer (stored as decimal text).
#pragma once

#include <gmpxx.h>

#include <optional>
#include <string>
#include <string_view>

namespace cw {

using CoinAmount = mpz_class;

// Strict decimal: an optional '-', then digits only. Anything else gives nothing.
std::optional<CoinAmount> ParseCoinAmount(std::string_view text);
std::string CoinAmountText(const CoinAmount& amount);

}  // namespace cw
