// Places and sizes in twips, as the window's widgets take them in pixels.
#pragma once

#include <QPoint>
#include <QRect>

#include "core/twips.h"

namespace varlo {

inline QPoint TwipsPoint(int32_t x, int32_t y) { return {Px(x), Px(y)}; }

inline QRect TwipsRect(int32_t left, int32_t top, int32_t width, int32_t height) {
  return {Px(left), Px(top), Px(width), Px(height)};
}

}  // namespace varlo
