#include "presentation/picture_label.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyle>

namespace varlo {

void DrawPictureParts(QPainter& painter, const QRegion& repainted, const QRect& placed, const QPixmap& picture) {
  const qreal ratio = picture.devicePixelRatio();
  for (const QRect& repaint : repainted) {
    const QRect part = placed & repaint;
    if (part.isEmpty()) continue;
    painter.setClipRect(part);
    painter.drawPixmap(QRectF(part), picture, QRectF(QPointF(part.topLeft() - placed.topLeft()) * ratio, QSizeF(part.size()) * ratio));
  }
  painter.setClipping(false);
}

PictureLabel::PictureLabel(QWidget* parent) : QLabel(parent) { setScaledContents(true); }

void PictureLabel::ShowPicture(const QPixmap& picture) {
  setPixmap(picture);
  UpdateOpacity();
}

bool PictureLabel::CoversItsBox() const {
  // Drawn as it is or scaled to the box, a picture without transparency fills it; greyed, it is
  // the style's to draw, which may let the background through.
  const QPixmap shown = pixmap();
  return !shown.isNull() && !shown.hasAlphaChannel() && isEnabled() && margin() == 0 && indent() <= 0 &&
         frameWidth() == 0 && text().isEmpty();
}

bool PictureLabel::UpdateOpacity() {
  const bool opaque = CoversItsBox();
  if (testAttribute(Qt::WA_OpaquePaintEvent) == opaque) return false;
  setAttribute(Qt::WA_OpaquePaintEvent, opaque);
  return true;
}

void PictureLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  UpdateOpacity();
}

void PictureLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::EnabledChange) UpdateOpacity();
}

void PictureLabel::paintEvent(QPaintEvent* event) {
  // A picture given through setPixmap may have left the label marked opaque over what it no
  // longer covers: what lies under it is painted again at the next repaint.
  if (UpdateOpacity() && !testAttribute(Qt::WA_OpaquePaintEvent)) update();
  // Drawn as it is, a picture of the box's own pixels lands on the same pixels scaling would give.
  const QPixmap shown = pixmap();
  const qreal ratio = devicePixelRatio();
  const bool fits = !shown.isNull() && shown.devicePixelRatio() == ratio && margin() == 0 && indent() <= 0 &&
                    frameWidth() == 0 && QSizeF(shown.size()) == QSizeF(contentsRect().size()) * ratio;
  if (hasScaledContents() == fits) setScaledContents(!fits);
  // Greyed or scaled, it is QLabel's to draw.
  if (!fits || !isEnabled()) return QLabel::paintEvent(event);
  QPainter painter(this);
  DrawPictureParts(painter, event->region(), contentsRect(), shown);
}

BackdropLabel::BackdropLabel(QWidget* parent) : QLabel(parent) {}

void BackdropLabel::paintEvent(QPaintEvent* event) {
  const QPixmap shown = pixmap();
  // Greyed, text or scaled, it is QLabel's to draw.
  if (shown.isNull() || !isEnabled() || hasScaledContents() || !text().isEmpty() || frameWidth() != 0 || margin() != 0 ||
      indent() > 0)
    return QLabel::paintEvent(event);
  // Where QLabel puts the picture, and the part of it the repaint covers, in the picture's own pixels.
  const QRect box = contentsRect();
  const QRect placed = QStyle::alignedRect(layoutDirection(), QStyle::visualAlignment(layoutDirection(), alignment()),
                                           shown.deviceIndependentSize().toSize(), box);
  QPainter painter(this);
  DrawPictureParts(painter, event->region() & box, placed, shown);
}

}  // namespace varlo
