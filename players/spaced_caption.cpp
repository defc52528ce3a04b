#include "players/spaced_caption.h"

#include <algorithm>

#include <QPainter>
#include <QStyle>

namespace varlo {

SpacedCaption::SpacedCaption(const QString& caption, QWidget* parent) : QLabel(caption, parent) {
  // The phrases are apart where two blanks or more stand together; a phrase may hold single blanks.
  auto runEnd = caption.indexOf(QLatin1String("  "));
  if (runEnd < 0) runEnd = caption.size();
  while (runEnd < caption.size() && caption.at(runEnd) == QLatin1Char(' ')) ++runEnd;
  first_ = caption.left(runEnd);
  second_ = caption.mid(runEnd);
}

int SpacedCaption::SecondPhraseLeft() const {
  const QFontMetrics metrics(font());
  const QRect room = contentsRect();
  const int natural = room.left() + metrics.horizontalAdvance(first_);
  return std::min(natural, room.right() + 1 - metrics.horizontalAdvance(second_));
}

void SpacedCaption::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect room = contentsRect();
  const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
  const int secondLeft = SecondPhraseLeft();
  // The first phrase and its blanks give way to the second where they meet.
  painter.save();
  painter.setClipRect(QRect(room.topLeft(), QPoint(secondLeft - 1, room.bottom())));
  style()->drawItemText(&painter, room, flags, palette(), isEnabled(), first_, foregroundRole());
  painter.restore();
  style()->drawItemText(&painter, QRect(QPoint(secondLeft, room.top()), room.bottomRight()), flags, palette(),
                        isEnabled(), second_, foregroundRole());
}

}  // namespace varlo
