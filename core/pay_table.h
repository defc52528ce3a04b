// What the lines and the Hearts pay.
#pragma once

#include <array>
#include <cstdint>

#include "core/symbols.h"

namespace varlo {

// Pays of a line symbol by count 1..5, in coins per coin bet on the line; 0 pays nothing.
constexpr std::array<int16_t, 6> LinePays(Symbol s) {
  using enum Symbol;
  switch (s) {
    case Varlo: return {0, 1, 5, 100, 500, 2500};
    case Rose: return {0, 0, 0, 15, 75, 750};
    case Teddy: return {0, 0, 0, 10, 50, 400};
    case Rings: return {0, 0, 0, 10, 50, 400};
    case Chick: return {0, 0, 0, 10, 40, 250};
    case Ace: return {0, 0, 0, 10, 30, 200};
    case King: return {0, 0, 0, 10, 30, 200};
    case Queen: return {0, 0, 0, 5, 15, 150};
    case Jack: return {0, 0, 0, 5, 15, 125};
    case Ten: return {0, 0, 0, 5, 15, 100};
    case Nine: return {0, 0, 0, 5, 10, 75};
    case Seven: return {0, 0, 0, 2, 10, 50};
    case Eight: return {0, 0, 0, 2, 10, 50};
    default: return {};
  }
}

// The order in which a line's symbols are paid; wincount keeps the last one's count.
inline constexpr std::array<Symbol, kLineSymbolCount> kEvaluationOrder = {
    Symbol::Varlo, Symbol::Teddy, Symbol::Rose, Symbol::Rings, Symbol::Chick, Symbol::Ace,  Symbol::King,
    Symbol::Queen, Symbol::Jack,  Symbol::Ten,  Symbol::Nine,  Symbol::Seven, Symbol::Eight,
};

// How many consecutive reels from reel 1 a sum of reel codes names (0..5).
// Every subset of the reels has its own sum, so the table is built from the subsets.
inline constexpr std::array<int8_t, 52> kCountBySum = [] {
  constexpr std::array<int, 5> codes = {8, 7, 6, 10, 20};
  std::array<int8_t, 52> table{};
  for (unsigned mask = 0; mask < 32; ++mask) {
    int sum = 0;
    for (int reel = 0; reel < 5; ++reel)
      if (mask & (1u << reel)) sum += codes[static_cast<size_t>(reel)];
    int8_t run = 0;
    while (run < 5 && (mask & (1u << run))) ++run;
    table[static_cast<size_t>(sum)] = run;
  }
  return table;
}();

constexpr int CountFromSum(int sum) {
  return sum >= 0 && sum < 52 ? kCountBySum[static_cast<size_t>(sum)] : 0;
}

// Heart pays in multiples of the total bet, by number of Hearts counted (2..5).
constexpr int HeartPay(int hearts) {
  constexpr std::array<int, 6> pays = {0, 0, 2, 5, 20, 50};
  return hearts >= 0 && hearts <= 5 ? pays[static_cast<size_t>(hearts)] : 0;
}

}  // namespace varlo
