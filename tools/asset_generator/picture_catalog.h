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
  QSize size;
  std::function<QImage()> draw;
};

std::vector<PictureAsset> PictureCatalog();

// Writes a PNG whose bytes depend only on the pixels: fixed compression, 96 dpi, no text chunks.
bool WritePng(const QImage& image, const QString& path);

}  // namespace varlo::art
