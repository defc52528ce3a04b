#include "presentation/picture_button.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace varlo {

PictureButton::PictureButton(QWidget* parent) : QAbstractButton(parent) { setFocusPolicy(Qt::StrongFocus); }

void PictureButton::SetPicture(const QPixmap& picture) {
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
  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = rect().adjusted(3, 3, -3, -3);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
  }
}

}  // namespace varlo
