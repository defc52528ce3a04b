// What one reel standing at one stop puts into the symbol window and the
// Heart and Wild markers. A spin's window is the sum of its five reels' views,
// so the views are worked out once and StopReel only adds them up.
#pragma once

#include <cstring>
#include <utility>

#include "core/machine_state.h"

namespace varlo {

struct ReelView {
  // The reel's code on every line its cells cross, in each row its cells count for.
  SymbolWindow window{};
  // Cell numbers 1..15 of the reel's Heart and Wild; 0 when none shows.
  int16_t heartcell = 0;
  int16_t wildcell = 0;
};

namespace reel_view_detail {
constexpr ReelView MakeView(int reel, int stop) {
  ReelView view;
  const int16_t code = kReelCode[static_cast<size_t>(reel - 1)];
  for (int row = 0; row < kRows; ++row) {
    const Symbol symbol = StopSymbol(reel, stop, static_cast<Row>(row));
    const int16_t cell = kCellNumber[static_cast<size_t>(reel - 1)][static_cast<size_t>(row)];
    const auto& lines = kRowLines[static_cast<size_t>(reel - 1)][static_cast<size_t>(row)];
    if (symbol == Symbol::Heart) {
      view.heartcell = cell;
    } else if (symbol == Symbol::Wild) {
      for (auto& symbolRow : view.window)
        for (int16_t line : lines) symbolRow[line] = static_cast<int16_t>(symbolRow[line] + code);
      view.wildcell = cell;
    } else {
      auto& symbolRow = view.window[static_cast<size_t>(LineSymbolRow(symbol))];
      for (int16_t line : lines) symbolRow[line] = static_cast<int16_t>(symbolRow[line] + code);
    }
  }
  return view;
}

using ViewTable = std::array<std::array<ReelView, kStops>, kReels>;
inline constexpr ViewTable kViews = [] {
  ViewTable table{};
  for (int reel = 1; reel <= kReels; ++reel)
    for (int stop = 1; stop <= kStops; ++stop)
      table[static_cast<size_t>(reel - 1)][static_cast<size_t>(stop - 1)] = MakeView(reel, stop);
  return table;
}();
}  // namespace reel_view_detail

// Reel 1..5 at stop 1..22.
constexpr const ReelView& ViewAt(int reel, int stop) {
  return reel_view_detail::kViews[static_cast<size_t>(reel - 1)][static_cast<size_t>(stop - 1)];
}

namespace reel_view_detail {
// The window in lanes of eight entries, then one of four and a last entry.
// Every write of a window goes through the same lanes, so a lane is always
// read back at the width it was written, and the lanes are spelled out rather
// than looped over, so that no compiler turns a copy into a library call.
using Lanes8 = int16_t __attribute__((vector_size(16)));
using Lanes4 = int16_t __attribute__((vector_size(8)));
inline constexpr size_t kWholeLanes = sizeof(SymbolWindow) / sizeof(Lanes8);
static_assert(sizeof(SymbolWindow) == kWholeLanes * sizeof(Lanes8) + sizeof(Lanes4) + sizeof(int16_t),
              "the window is fourteen lanes of eight entries, four entries and one");

template <typename Lane, typename Op>
void OnLane(unsigned char* sums, const unsigned char* codes, size_t at, Op op) {
  Lane sum, code;
  std::memcpy(&sum, sums + at, sizeof sum);
  std::memcpy(&code, codes + at, sizeof code);
  sum = op(sum, code);
  std::memcpy(sums + at, &sum, sizeof sum);
}

template <typename Op, size_t... Lane>
void OnEveryLane(SymbolWindow& window, const SymbolWindow& view, Op op, std::index_sequence<Lane...>) {
  auto* sums = reinterpret_cast<unsigned char*>(&window);
  const auto* codes = reinterpret_cast<const unsigned char*>(&view);
  (OnLane<Lanes8>(sums, codes, Lane * sizeof(Lanes8), op), ...);
  constexpr size_t kFour = kWholeLanes * sizeof(Lanes8);
  OnLane<Lanes4>(sums, codes, kFour, op);
  OnLane<int16_t>(sums, codes, kFour + sizeof(Lanes4), [&](int16_t sum, int16_t code) { return static_cast<int16_t>(op(sum, code)); });
}
}  // namespace reel_view_detail

// Adds a reel's view into a window: no two reels share a code, so every sum is
// a plain addition whatever is already there.
inline void AddView(SymbolWindow& window, const SymbolWindow& view) {
  reel_view_detail::OnEveryLane(window, view, [](auto sum, auto code) { return sum + code; },
                                std::make_index_sequence<reel_view_detail::kWholeLanes>{});
}

// Makes a reel's view the whole window, as the first reel of a spin finds it empty.
inline void SetView(SymbolWindow& window, const SymbolWindow& view) {
  reel_view_detail::OnEveryLane(window, view, [](auto, auto code) { return code; },
                                std::make_index_sequence<reel_view_detail::kWholeLanes>{});
}

}  // namespace varlo
