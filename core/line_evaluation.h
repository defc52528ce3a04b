// Reading the played lines against the pay table: the one evaluation the
// machine settles its spins with and the odds are worked out by.
#pragma once

#include <algorithm>
#include <bit>

#include "core/machine_state.h"
#include "core/pay_table.h"
#include "core/paying_lines.h"

namespace varlo {

// One symbol paying on one line: its count from reel 1 and its pay per coin bet on the line.
struct LinePay {
  int line;  // 1..9
  Symbol symbol;
  int count;  // 1..5
  int pay;
};

// A line read from reel 1: the Wilds it starts with, which count for every
// symbol, then the first other symbol and how far it runs through its own
// cells and further Wilds. Every other symbol counts only the leading Wilds.
struct LineRun {
  int wilds;      // 0..5
  Symbol symbol;  // the Wild when all five are Wilds; a Heart stops every run
  int count;      // of `symbol`, the leading Wilds included
};

constexpr LineRun ReadLine(const LineSymbols& seen, int line) {
  int reel = 1;
  while (reel <= kReels && seen[reel][line] == Symbol::Wild) ++reel;
  const int wilds = reel - 1;
  if (reel > kReels) return {wilds, Symbol::Wild, wilds};
  const Symbol symbol = seen[reel][line];
  if (!IsLineSymbol(symbol)) return {wilds, symbol, wilds};
  while (++reel <= kReels && (seen[reel][line] == symbol || seen[reel][line] == Symbol::Wild)) {
  }
  return {wilds, symbol, reel - 1};
}

// The pay per coin of any symbol at a count 0..5; the Wild and the Heart have no line pays.
inline constexpr auto kPayByCount = [] {
  std::array<std::array<int16_t, kReels + 1>, kSymbolCount> table{};
  for (int symbol = 0; symbol < kLineSymbolCount; ++symbol)
    table[static_cast<size_t>(symbol)] = LinePays(static_cast<Symbol>(symbol));
  return table;
}();
constexpr int PayFor(Symbol symbol, int count) {
  return kPayByCount[static_cast<size_t>(symbol)][static_cast<size_t>(count)];
}

namespace line_evaluation_detail {
// Each line symbol's place in the evaluation order.
inline constexpr auto kOrderPlace = [] {
  std::array<int, kLineSymbolCount> place{};
  for (int i = 0; i < kLineSymbolCount; ++i) place[static_cast<size_t>(kEvaluationOrder[static_cast<size_t>(i)])] = i;
  return place;
}();
// For each count 0..5, the places in the evaluation order of the symbols that pay at that count.
inline constexpr auto kPayingPlaces = [] {
  std::array<unsigned, kReels + 1> places{};
  for (int count = 0; count <= kReels; ++count)
    for (int i = 0; i < kLineSymbolCount; ++i)
      if (PayFor(kEvaluationOrder[static_cast<size_t>(i)], count) != 0) places[static_cast<size_t>(count)] |= 1u << i;
  return places;
}();
}  // namespace line_evaluation_detail

// Calls visit(LinePay) for every symbol that pays on lines 1..lines, line by
// line and, on each line, symbol by symbol in the evaluation order: the order
// in which a line's last paying symbol is decided.
template <typename Visit>
void ForEachLinePay(const LineSymbols& seen, int lines, Visit&& visit) {
  const unsigned played = (1u << std::clamp(lines, 0, kLines)) - 1;
  // A line that cannot pay is passed over unread (paying_lines.h).
  for (unsigned may = LinesThatMayPay(seen) & played; may != 0; may &= may - 1) {
    const int line = std::countr_zero(may) + 1;
    const LineRun run = ReadLine(seen, line);
    // Without a Wild on reel 1 no other symbol counts at all: only the first can pay.
    if (run.wilds == 0) {
      if (const int pay = PayFor(run.symbol, run.count)) visit(LinePay{line, run.symbol, run.count, pay});
      continue;
    }
    // Every other symbol counts the leading Wilds alone: only those that pay at
    // that count are read, with the line's own symbol, in the evaluation order.
    using namespace line_evaluation_detail;
    unsigned places = kPayingPlaces[static_cast<size_t>(run.wilds)];
    if (IsLineSymbol(run.symbol)) places |= 1u << kOrderPlace[static_cast<size_t>(run.symbol)];
    for (; places != 0; places &= places - 1) {
      const Symbol symbol = kEvaluationOrder[static_cast<size_t>(std::countr_zero(places))];
      const int count = symbol == run.symbol ? run.count : run.wilds;
      if (const int pay = PayFor(symbol, count)) visit(LinePay{line, symbol, count, pay});
    }
  }
}

}  // namespace varlo
