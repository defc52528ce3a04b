/*
 * Draws one win-line stroke as a small widget that covers just the stroke. Place converts the
 * segment's twips ends to pixels, sizes the widget round them and keeps the ends in its own
 * coordinates. paintEvent then draws a round-capped, antialiased line between those ends.
 */
#include "presentation/line_segment.h"

#include <QPainter>

#include "presentation/twips.h"

namespace varlo {

LineSegment::LineSegment(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

void LineSegment::Place(const Segment& segment) {
  const QPoint from = TwipsPoint(segment.x1, segment.y1);
  const QPoint to = TwipsPoint(segment.x2, segment.y2);
  // The widget is the stroke's bounding box with room for its round ends.
  constexpr int kMargin = kWidth / 2 + 1;
  // kMargin is 6/2+1 = 4, so a stroke from (10,10) to (40,10) gets the box from (6,6) to (44,14).
  // normalized() lets the ends come in either order.
  const QRect box = QRect(from, to).normalized().adjusted(-kMargin, -kMargin, kMargin, kMargin);
  setGeometry(box);
  from_ = from - box.topLeft();
  to_ = to - box.topLeft();
  colour_ = QColor(segment.colour.red, segment.colour.green, segment.colour.blue);
  update();
}

void LineSegment::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(colour_, kWidth, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(from_, to_);
}

}  // namespace varlo
