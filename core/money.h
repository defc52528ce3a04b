// How the meters write an amount of coins: plain coins, or dollars after "$ ".
#pragma once

#include <cstdint>
#include <string>

namespace varlo {

// The plain decimal integer: no blanks, no separators, "-" only when negative.
std::string FormatCoins(int64_t coins);

// The coins divided by 100 in the shortest decimal form: 15 -> "0.15",
// 1230 -> "12.3", 5000 -> "50", -50 -> "-0.5".
std::string FormatDollarAmount(int64_t coins);

// A dollar caption: "$ " followed by FormatDollarAmount.
std::string FormatDollars(int64_t coins);

}  // namespace varlo
