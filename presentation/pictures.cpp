#include "presentation/pictures.h"

#include <QGuiApplication>
#include <QImage>

#include "presentation/ready_pictures.h"

namespace varlo {

namespace {

// Where the generator puts the picture drawn at twice the pixels: "x.png" -> "x@2x.png".
QString SharpPath(const QString& path) { return path.chopped(4) + QStringLiteral("@2x.png"); }

// A screen the desktop scales (any ratio above 1, as QIcon chooses) gets the sharp pictures: Qt
// reads the "@2x" in their names as device pixel ratio 2, so each keeps its logical size and
// is drawn at the screen's own resolution. QPixmap does not look for them by itself.
bool Sharp() { return qGuiApp && qGuiApp->devicePixelRatio() > 1.0; }

// The picture stored ready to draw, when it is one of the start's: ":/pictures/reel1.png" ->
// "reel1" or "reel1@2x"; a null image otherwise.
QImage Ready(const QString& path, bool sharp) {
  const QString folder = QStringLiteral(":/pictures/");
  if (!path.startsWith(folder)) return {};
  const QString name = path.sliced(folder.size()).chopped(4);
  if (sharp) {
    QImage image = ReadyPicture(name + QStringLiteral("@2x"));
    if (!image.isNull()) return image;
  }
  return ReadyPicture(name);
}

// The picture as an image: the ready one, or the file decoded.
QImage Decode(const QString& path, bool sharp) {
  QImage ready = Ready(path, sharp);
  if (!ready.isNull()) return ready;
  if (sharp) {
    QImage image(SharpPath(path));
    if (!image.isNull()) return image;
  }
  return QImage(path);
}

QPixmap Load(const QString& path) {
  const bool sharp = Sharp();
  // Already as the pixmap holds it: the pixmap takes the stored pixels without a copy.
  const QImage ready = Ready(path, sharp);
  if (!ready.isNull()) return QPixmap::fromImage(ready);
  if (sharp) {
    QPixmap image(SharpPath(path));
    if (!image.isNull()) return image;
  }
  return QPixmap(path);
}

}  // namespace

QString PicturePath(const QString& name) { return QStringLiteral(":/pictures/") + name + QStringLiteral(".png"); }

QString PicturePath(Picture picture) {
  const QString number = QStringLiteral("%1").arg(picture.index, 2, 10, QLatin1Char('0'));
  switch (picture.list) {
    case PictureList::imglinmarks: return PicturePath(QStringLiteral("imglinmarks") + number);
    case PictureList::ImageList1: return PicturePath(QStringLiteral("imagelist1_") + number);
    case PictureList::ImageList2: return PicturePath(QStringLiteral("imagelist2_") + number);
    case PictureList::imagelistcards: return PicturePath(QStringLiteral("imagelistcards") + number);
  }
  return {};
}

// QPixmap keeps loaded files in its own cache, so a picture shown again is not decoded again.
QPixmap LoadPicture(const QString& name) { return Load(PicturePath(name)); }

QPixmap LoadPicture(Picture picture) { return Load(PicturePath(picture)); }

QImage LoadPictureImage(const QString& name) { return Decode(PicturePath(name), Sharp()); }

}  // namespace varlo
