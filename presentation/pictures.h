// The machine's pictures, compiled in under ":/pictures/".
#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include "core/cabinet.h"

namespace varlo {

// The resource path of a named picture: "reel1" -> ":/pictures/reel1.png".
QString PicturePath(const QString& name);
// The resource path of picture k of a picture list: imglinmarks(3) -> ":/pictures/imglinmarks03.png".
QString PicturePath(Picture picture);

// A null pixmap when the picture is not there; the control then shows nothing. On a screen the
// desktop scales, the picture drawn at twice the pixels, with device pixel ratio 2. The pictures
// the window first shows are stored ready to draw and need no decoding.
QPixmap LoadPicture(const QString& name);
QPixmap LoadPicture(Picture picture);
// The picture as an image to be cut up, at the screen's resolution like LoadPicture's, but
// kept by nobody once the caller lets it go (not in QPixmap's cache).
QImage LoadPictureImage(const QString& name);

}  // namespace varlo
