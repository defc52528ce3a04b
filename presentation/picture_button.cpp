#include "presentation/picture_button.h"

#include <QPainter>
#include <QPen>
#include <QStyle>
#include <QStyleOptionButton>

namespace varlo {

namespace {

// The focus: two rings, black outside and white inside, so that one of them
// stands out wherever the picture under it is light and wherever it is dark.
void DrawFocusMark(QPainter& painter, const QRectF& face) {
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  painter.drawRect(face.adjusted(3, 3, -3, -3));
  painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  painter.drawRect(face.adjusted(5, 5, -5, -5));
}

}  // namespace

PictureButton::PictureButton(QWidget* parent) : QAbstractButton(parent) { setFocusPolicy(Qt::StrongFocus); }

void PictureButton::SetPixmap(const QPixmap& picture) {
  picture_ = picture;
  QStyleOption option;
  option.initFrom(this);
  greyed_ = picture.isNull() ? QPixmap() : style()->generatedIconPixmap(QIcon::Disabled, picture, &option);
  update();
}

void PictureButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QStyleOptionButton option;
  option.initFrom(this);
  if (isDown()) option.state |= QStyle::State_Sunken;
  if (picture_.isNull()) {
    style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter, this);
  } else {
    // A pressed face sinks by a pixel, as the cabinet's real buttons did.
    const QRect face = isDown() ? rect().translated(1, 1) : rect();
    painter.drawPixmap(face, isEnabled() ? picture_ : greyed_);
  }
  if (hasFocus()) DrawFocusMark(painter, rect());
}

}  // namespace varlo
