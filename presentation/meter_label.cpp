#include "presentation/meter_label.h"

namespace varlo {

MeterLabel::MeterLabel(QWidget* parent, const QRect& design, Fit fit)
    : QLabel(parent), fit_(fit), anchorX_(fit == Fit::GrowFromCentre ? design.center().x() : design.left()) {
  setGeometry(design);
  setAlignment((fit == Fit::GrowFromCentre ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
  // Captions lie over the buttons below the reels; clicks must reach the buttons.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void MeterLabel::SetCaption(const QString& text) {
  setText(text);
  FitToText();
}

void MeterLabel::FitToText() {
  if (fit_ == Fit::Fixed) return;
  const QSize size = sizeHint();
  const int left = fit_ == Fit::GrowFromCentre ? anchorX_ - (size.width() - 1) / 2 : anchorX_;
  setGeometry(left, y(), size.width(), size.height());
}

}  // namespace varlo
