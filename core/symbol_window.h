// The symbol window: for each line symbol and line, the sum of the reel codes
// of the reels whose cell on the line shows the symbol or the Wild. It is how
// the machine's lines have always been described; the machine reads its lines
// from the symbols themselves, and this gives the sums they amount to.
#pragma once

#include "core/machine_state.h"

namespace varlo {

constexpr SymbolWindow SymbolWindowOf(const LineSymbols& seen) {
  SymbolWindow window{};
  for (int reel = 1; reel <= kReels; ++reel) {
    const int16_t code = kReelCode[static_cast<size_t>(reel - 1)];
    for (int line = 1; line <= kLines; ++line) {
      const Symbol symbol = seen[reel][line];
      // A Wild counts in every row, a Heart in none.
      for (int row = 0; row < kLineSymbolCount; ++row)
        if (symbol == Symbol::Wild || row == LineSymbolRow(symbol))
          window[static_cast<size_t>(row)][line] = static_cast<int16_t>(window[static_cast<size_t>(row)][line] + code);
    }
  }
  return window;
}

}  // namespace varlo
