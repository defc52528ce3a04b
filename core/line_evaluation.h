// Reading the played lines of a symbol window against the pay table: the one
// evaluation the machine settles its spins with and the odds are worked out by.
#pragma once

#include <algorithm>
#include <bit>

#include "core/machine_state.h"
#include "core/pay_table.h"

namespace varlo {

// One symbol paying on one line: its count from reel 1 and its pay per coin bet on the line.
struct LinePay {
  int line;  // 1..9
  Symbol symbol;
  int count;  // 1..5
  int pay;
};

// The fewest reels from reel 1 that each row pays for.
inline constexpr std::array<int8_t, kLineSymbolCount> kFewestPaidReels = [] {
  std::array<int8_t, kLineSymbolCount> fewest{};
  for (int row = 0; row < kLineSymbolCount; ++row) {
    const auto pays = LinePays(static_cast<Symbol>(row));
    fewest[static_cast<size_t>(row)] = static_cast<int8_t>(pays.size());
    for (size_t count = pays.size(); count-- > 1;)
      if (pays[count] != 0) fewest[static_cast<size_t>(row)] = static_cast<int8_t>(count);
  }
  return fewest;
}();

// The entries of a window that may pay, one bit per entry: bit 9 x row + line - 1.
// Every paying entry is among them; nearly every other entry is not.
struct PayCandidates {
  uint64_t low = 0, high = 0;
  // The nine lines' bits of one row.
  unsigned Row(size_t row) const {
    const size_t at = row * kLines;
    const uint64_t bits = at < 64 ? (low >> at) | (at > 64 - kLines ? high << (64 - at) : 0) : high >> (at - 64);
    return static_cast<unsigned>(bits) & ((1u << kLines) - 1);
  }
};
PayCandidates FindPayCandidates(const SymbolWindow& window);

// Calls visit(LinePay) for every symbol that pays on lines 1..lines, symbol by
// symbol in the evaluation order and, for each symbol, line by line: the order
// in which a line's last paying symbol is decided.
template <typename Visit>
void ForEachLinePay(const SymbolWindow& window, int lines, Visit&& visit) {
  lines = std::clamp(lines, 0, kLines);
  const unsigned played = (1u << lines) - 1;
  const PayCandidates candidates = FindPayCandidates(window);
  for (Symbol symbol : kEvaluationOrder) {
    const auto row = static_cast<size_t>(LineSymbolRow(symbol));
    for (unsigned bits = candidates.Row(row) & played; bits != 0; bits &= bits - 1) {
      const int line = std::countr_zero(bits) + 1;
      const int sum = window[row][line];
      if (sum >= static_cast<int>(kPayBySum[row].size())) continue;
      const int pay = kPayBySum[row][static_cast<size_t>(sum)];
      if (pay != 0) visit(LinePay{line, symbol, kCountBySum[static_cast<size_t>(sum)], pay});
    }
  }
}

}  // namespace varlo
