// The machine's pictures, compiled in under ":/pictures/".
#pragma once

#include <QPixmap>
#include <QString>

#include "core/cabinet.h"

namespace varlo {

// The resource path of a named picture: "reel1" -> ":/pictures/reel1.png".
QString PicturePath(const QString& name);
// The resource path of picture k of a picture list: imglinmarks(3) -> ":/pictures/imglinmarks03.png".
QString PicturePath(Picture picture);

// A null pixmap when the picture is not there; the control then shows nothing. On a screen the
// desktop scales, the picture drawn at twice the pixels, with device pixel ratio 2.
QPixmap LoadPicture(const QString& name);
QPixmap LoadPicture(Picture picture);

}  // namespace varlo
