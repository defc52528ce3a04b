// The machine's measure: its window, reels and lines are drawn in twips,
// fifteen to the pixel at the 96 pixels per inch the machine runs at. Plain
// numbers, so that every folder may turn twips into pixels.
#pragma once

#include <cmath>
#include <cstdint>

namespace varlo {

inline constexpr int kTwipsPerPixel = 15;

inline int Px(int32_t twips) { return static_cast<int>(std::lround(twips / double{kTwipsPerPixel})); }

}  // namespace varlo
