// The cabinet around the reels: its background, the button faces and the line markers.
#pragma once

#include <QImage>
#include <QSize>
#include <QStringList>

namespace varlo::art {

inline constexpr int kTwipsPerPixel = 15;

// The window's picture: meters across the top, five reel windows, the heart, the button bank.
QImage CabinetBackground();
// A push-button face of `size`: red-to-yellow, blue lettering, one word per line.
QImage ButtonFace(QSize size, const QStringList& lines);
// Line marker 1..18: lit coloured tiles 1..9, grey tiles 10..18 numbered 1..9.
QImage LineMarker(int picture);

// A control's size in pixels from its size in twips.
constexpr QSize TwipSize(int width, int height) { return QSize(width / kTwipsPerPixel, height / kTwipsPerPixel); }

}  // namespace varlo::art
