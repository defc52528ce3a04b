// The five reel strips, the stops a spin chooses from, and the nine pay lines
// across the three rows of the reel window.
#pragma once

#include <array>
#include <cstdint>

#include "core/symbols.h"

namespace varlo {

inline constexpr int kReels = 5;
inline constexpr int kRows = 3;
inline constexpr int kLines = 9;
inline constexpr int kCellsPerStrip = 29;
inline constexpr int kStops = 22;
inline constexpr int kCells = kReels * kRows;

// Twips of one cell on a strip picture.
inline constexpr int32_t kCellTwips = 1500;
// Where a reel's strip stands (its Top, in twips) when the reel rests at stop 1..22.
constexpr int32_t StripTop(int stop) { return -kCellTwips * stop; }

enum class Row : uint8_t { Top, Middle, Bottom };

// Strip cells from the top of each reel's picture; index [reel-1][cell-1].
namespace strip_detail {
using enum Symbol;
inline constexpr std::array<std::array<Symbol, kCellsPerStrip>, kReels> kTable = {{
    {Eight, Heart, Jack, Seven, Ten, Rose, Nine, Teddy, Eight, Queen, Nine, Ten, Teddy, Wild, Eight,
     Queen, Rose, Chick, Varlo, King, Ace, Seven, Rings, Heart, Jack, Jack, Queen, Eight, Chick},
    {Ten, Eight, Wild, King, Ace, Ten, Jack, Rose, Eight, Heart, Ten, Seven, Teddy, Jack, Queen,
     King, Nine, Rings, Chick, Queen, Nine, Varlo, Seven, Ten, Ace, Queen, Jack, Eight, Queen},
    {Queen, Teddy, Ten, Queen, Rose, Varlo, Jack, Eight, Ten, King, Teddy, Wild, Nine, Heart, Ace,
     Queen, Rings, Seven, Chick, Ace, Eight, Jack, King, Seven, Nine, Chick, Rose, Jack, Rings},
    {King, Seven, Teddy, Queen, Nine, Ten, Chick, Heart, Eight, Rings, Teddy, Wild, Jack, Ten, King,
     Rose, Eight, Jack, Varlo, Seven, Nine, Ace, Chick, Seven, Rings, Jack, King, Ace, Rose},
    {Eight, Ten, Chick, King, Queen, Rings, Eight, Ace, Seven, Heart, Eight, Jack, Rose, Queen, Varlo,
     Nine, Wild, Teddy, King, Eight, Rose, Seven, Jack, Ten, Nine, Jack, Queen, Jack, Ten},
}};
}  // namespace strip_detail

inline constexpr const auto& kStrips = strip_detail::kTable;


// What reel `reel` (1..5) shows at `stop` (1..22) in row `row`: stop s shows
// strip cells s+1, s+2 and s+3, so the stop table is the strip read through a window.
constexpr Symbol StopSymbol(int reel, int stop, Row row) {
  return kStrips[reel - 1][stop + static_cast<int>(row)];
}

// The code each reel adds to a symbol window sum; every set of reels has its own sum.
inline constexpr std::array<int16_t, kReels> kReelCode = {8, 7, 6, 10, 20};

// Row that line n (1..9) crosses on each reel; index [line-1][reel-1].
inline constexpr std::array<std::array<Row, kReels>, kLines> kLineRows = {{
    {Row::Middle, Row::Middle, Row::Middle, Row::Middle, Row::Middle},
    {Row::Top, Row::Top, Row::Top, Row::Top, Row::Top},
    {Row::Bottom, Row::Bottom, Row::Bottom, Row::Bottom, Row::Bottom},
    {Row::Top, Row::Middle, Row::Bottom, Row::Middle, Row::Top},
    {Row::Bottom, Row::Middle, Row::Top, Row::Middle, Row::Bottom},
    {Row::Top, Row::Top, Row::Middle, Row::Top, Row::Top},
    {Row::Bottom, Row::Bottom, Row::Middle, Row::Bottom, Row::Bottom},
    {Row::Middle, Row::Top, Row::Top, Row::Top, Row::Middle},
    {Row::Middle, Row::Bottom, Row::Bottom, Row::Bottom, Row::Middle},
}};

// The three lines (1..9) that cross each cell; index [reel-1][row].
using RowLines = std::array<std::array<std::array<int16_t, 3>, kRows>, kReels>;
constexpr RowLines MakeRowLines() {
  RowLines table{};
  for (int reel = 0; reel < kReels; ++reel)
    for (int row = 0; row < kRows; ++row) {
      int found = 0;
      for (int line = 0; line < kLines; ++line)
        if (static_cast<int>(kLineRows[line][reel]) == row) table[reel][row][found++] = static_cast<int16_t>(line + 1);
    }
  return table;
}
inline constexpr RowLines kRowLines = MakeRowLines();

// Window cell numbers 1..15, shared with the cell covers flasher(1..15): down
// reel 1, up reel 2, down reel 3, up reel 4, down reel 5. Index [reel-1][row].
inline constexpr std::array<std::array<int16_t, kRows>, kReels> kCellNumber = {{
    {1, 2, 3}, {6, 5, 4}, {7, 8, 9}, {12, 11, 10}, {13, 14, 15},
}};

// The reel (1..5) whose window holds cell number 1..15.
constexpr int CellReel(int cell) { return (cell - 1) / kRows + 1; }

// The row of cell number 1..15 in its reel's window.
constexpr Row CellRow(int cell) {
  const auto& column = kCellNumber[static_cast<size_t>(CellReel(cell) - 1)];
  for (size_t row = 0; row < column.size(); ++row)
    if (column[row] == cell) return static_cast<Row>(row);
  return Row::Middle;
}

}  // namespace varlo
