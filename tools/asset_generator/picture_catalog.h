// Every picture the machine ships: its file name under pictures/, its size and how to draw it.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <functional>
#include <vector>

namespace varlo::art {

struct PictureAsset {
  QString name;  // path below pictures/
  QSize size;    // in logical pixels
  std::function<QImage()> draw;
  // Also drawn at twice the pixels as "<name>@2x.png", which the game loads on a screen scaled by 2.
  // The program's icons come in their own sizes instead.
  bool sharp = true;
};

std::vector<PictureAsset> PictureCatalog();

// The file name of a picture's sharp version: "reel1.png" -> "reel1@2x.png".
QString SharpName(const QString& name);

// Writes a PNG whose bytes depend only on the pixels: straight alpha divided out in whole numbers,
// fixed compression, 96 dpi times the image's pixel ratio, no text chunks.
bool WritePng(const QImage& image, const QString& path);

}  // namespace varlo::art
