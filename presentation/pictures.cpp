#include "presentation/pictures.h"

namespace varlo {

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
QPixmap LoadPicture(const QString& name) { return QPixmap(PicturePath(name)); }

QPixmap LoadPicture(Picture picture) { return QPixmap(PicturePath(picture)); }

}  // namespace varlo
