// Pictures stored in the program ready to draw, for the window's first showing.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

namespace varlo {

// The named picture ("reel1", or "reel1@2x" for the one drawn at twice the pixels) as the window's
// pixmaps hold it, its pixels read where they lie in the program (the image is read-only: a
// change copies them first); at ratio 2 for the sharp ones. A null image when it is not stored.
QImage ReadyPicture(const QString& name);
// Whether the image's pixels are stored ones, which last as long as the program.
bool IsStoredReady(const QImage& image);
// Every name stored, both scales.
QStringList ReadyPictureNames();

}  // namespace varlo
