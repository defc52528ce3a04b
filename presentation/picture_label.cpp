#include "presentation/picture_label.h"

namespace varlo {

PictureLabel::PictureLabel(QWidget* parent) : QLabel(parent) { setScaledContents(true); }

void PictureLabel::paintEvent(QPaintEvent* event) {
  // Drawn as it is, a picture of the box's own pixels lands on the same pixels scaling would give.
  const QPixmap shown = pixmap();
  const qreal ratio = devicePixelRatio();
  const bool fits = !shown.isNull() && shown.devicePixelRatio() == ratio && margin() == 0 && indent() <= 0 &&
                    QSizeF(shown.size()) == QSizeF(contentsRect().size()) * ratio;
  if (hasScaledContents() == fits) setScaledContents(!fits);
  QLabel::paintEvent(event);
}

}  // namespace varlo
