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
// desktop scales, the picture drawn at twice the pixels, with device pixel ratio 2.
QPixmap LoadPicture(const QString& name);
QPixmap LoadPicture(Picture picture);
// The picture as an image to be cut up, at the screen's resolution like LoadPicture's, but
// kept by nobody once the caller lets it go (neither QPixmap's cache nor the decoding).
QImage LoadPictureImage(const QString& name);

// Decodes the named pictures on a thread of its own, in the order given, while the program
// builds its window; LoadPicture takes them from there, or decodes one itself that the thread has
// not come to yet. Made once the application is up (the screen's scale chooses the pictures),
// gone before it goes; one at a time. The pictures are the same as LoadPicture's own.
class PictureDecoding {
 public:
  explicit PictureDecoding(const QStringList& names);
  ~PictureDecoding();
  PictureDecoding(const PictureDecoding&) = delete;
  PictureDecoding& operator=(const PictureDecoding&) = delete;

  struct Shared;

 private:
  Shared* shared_;
};

}  // namespace varlo
