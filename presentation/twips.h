// The window's measures are kept in twips, as the cabinet's drawings give them:
// fifteen twips to the pixel at the 96 pixels per inch the machine runs at.
#pragma once

#include <QPoint>
#include <QRect>
#include <cmath>
#include <cstdint>

namespace varlo {

inline constexpr int kTwipsPerPixel = 15;

inline int Px(int32_t twips) { return static_cast<int>(std::lround(twips / double{kTwipsPerPixel})); }

inline QPoint TwipsPoint(int32_t x, int32_t y) { return {Px(x), Px(y)}; }

inline QRect TwipsRect(int32_t left, int32_t top, int32_t width, int32_t height) {
  return {Px(left), Px(top), Px(width), Px(height)};
}

}  // namespace varlo
