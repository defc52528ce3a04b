#include "presentation/pictures.h"

#include <QGuiApplication>

namespace varlo {

namespace {

// Where the generator puts the picture drawn at twice the pixels: "x.png" -> "x@2x.png".
QString SharpPath(const QString& path) { return path.chopped(4) + QStringLiteral("@2x.png"); }

// A screen the desktop scales (any ratio above 1, as QIcon chooses) gets the sharp pictures: Qt
// reads the "@2x" in their names as device pixel ratio 2, so each keeps its logical size and
// is drawn at the screen's own resolution. QPixmap does not look for them by itself.
QPixmap Load(const QString& path) {
  if (qGuiApp && qGuiApp->devicePixelRatio() > 1.0) {
    QPixmap sharp(SharpPath(path));
    if (!sharp.isNull()) return sharp;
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

}  // namespace varlo
