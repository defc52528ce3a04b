// How a paying line is drawn: its cells, its colour and its six segments.
#pragma once

#include <array>

#include "core/cabinet.h"
#include "core/reels.h"

namespace varlo {

// The window cell (1..15) that line n (1..9) crosses on reel r (1..5).
constexpr int16_t LineCell(int line, int reel) {
  const Row row = kLineRows[static_cast<size_t>(line - 1)][static_cast<size_t>(reel - 1)];
  return kCellNumber[static_cast<size_t>(reel - 1)][static_cast<size_t>(row)];
}

// Line n's six segments across the gaps between the reel windows, in twips.
extern const std::array<std::array<Segment, 6>, kLines> kLineSegments;

}  // namespace varlo
