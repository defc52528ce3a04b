// What one reel standing at one stop shows each pay line, and where its Heart
// and Wild stand. The views are worked out once, so a reel stop only copies one.
#pragma once

#include "core/machine_state.h"

namespace varlo {

struct ReelView {
  // The symbol in the cell that each line 1..9 crosses.
  ReelLines lines{};
  // Cell numbers 1..15 of the reel's Heart and Wild; 0 when none shows.
  int16_t heartcell = 0;
  int16_t wildcell = 0;
  // The reel's code when its Heart shows, else 0: what it adds to the Heart sum.
  int16_t heartcode = 0;
};

namespace reel_view_detail {
constexpr ReelView MakeView(int reel, int stop) {
  ReelView view;
  for (int row = 0; row < kRows; ++row) {
    const Symbol symbol = StopSymbol(reel, stop, static_cast<Row>(row));
    const int16_t cell = kCellNumber[static_cast<size_t>(reel - 1)][static_cast<size_t>(row)];
    for (int16_t line : kRowLines[static_cast<size_t>(reel - 1)][static_cast<size_t>(row)]) view.lines[line] = symbol;
    if (symbol == Symbol::Heart) {
      view.heartcell = cell;
      view.heartcode = kReelCode[static_cast<size_t>(reel - 1)];
    }
    if (symbol == Symbol::Wild) view.wildcell = cell;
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

}  // namespace varlo
