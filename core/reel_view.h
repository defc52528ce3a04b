// What one reel standing at one stop puts into the symbol window and the
// Heart and Wild markers. A spin's window is the sum of its five reels' views,
// so the views are worked out once and StopReel only adds them up.
#pragma once

#include <cstring>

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
// Applies op to the window eight entries at a time, then to the few left over.
// Every write of the window goes through here in the same lanes, so a lane is
// always read back at the width it was written.
template <typename Op>
void ForEachLane(SymbolWindow& window, const SymbolWindow& view, Op op) {
  using Lanes = int16_t __attribute__((vector_size(16)));
  static_assert(sizeof(SymbolWindow) == kLineSymbolCount * kLines * sizeof(int16_t));
  auto* sums = reinterpret_cast<unsigned char*>(&window);
  const auto* codes = reinterpret_cast<const unsigned char*>(&view);
  constexpr size_t kWhole = sizeof(SymbolWindow) / sizeof(Lanes) * sizeof(Lanes);
  for (size_t at = 0; at < kWhole; at += sizeof(Lanes)) {
    Lanes sum, code;
    std::memcpy(&sum, sums + at, sizeof sum);
    std::memcpy(&code, codes + at, sizeof code);
    sum = op(sum, code);
    std::memcpy(sums + at, &sum, sizeof sum);
  }
  for (size_t at = kWhole; at < sizeof(SymbolWindow); at += sizeof(int16_t)) {
    int16_t sum, code;
    std::memcpy(&sum, sums + at, sizeof sum);
    std::memcpy(&code, codes + at, sizeof code);
    sum = static_cast<int16_t>(op(sum, code));
    std::memcpy(sums + at, &sum, sizeof sum);
  }
}
}  // namespace reel_view_detail

// Adds a reel's view into a window: no two reels share a code, so every sum is
// a plain addition whatever is already there.
inline void AddView(SymbolWindow& window, const SymbolWindow& view) {
  reel_view_detail::ForEachLane(window, view, [](auto sum, auto code) { return sum + code; });
}

// Makes a reel's view the whole window, as the first reel of a spin finds it empty.
inline void SetView(SymbolWindow& window, const SymbolWindow& view) {
  reel_view_detail::ForEachLane(window, view, [](auto, auto code) { return code; });
}

}  // namespace varlo
