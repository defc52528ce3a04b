/*
 * Writes a coin count for the meters, either as plain coins or as dollars with trailing zero cents
 * dropped; FormatDollars adds the caption's "$ " in front.
 */
#include "core/money.h"

namespace varlo {

std::string FormatCoins(int64_t coins) { return std::to_string(coins); }

std::string FormatDollarAmount(int64_t coins) {
  const bool negative = coins < 0;
  // Negating in unsigned arithmetic keeps the most negative amount from overflowing.
  const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(coins) : static_cast<uint64_t>(coins);
  std::string text = negative ? "-" : "";
  text += std::to_string(magnitude / 100);
  const unsigned cents = static_cast<unsigned>(magnitude % 100);
  if (cents != 0) {
    text += '.';
    text += static_cast<char>('0' + cents / 10);
    if (cents % 10 != 0) text += static_cast<char>('0' + cents % 10);
  }
  return text;
}

std::string FormatDollars(int64_t coins) { return "$ " + FormatDollarAmount(coins); }

}  // namespace varlo
