#include "presentation/meter_label.h"

namespace varlo {

MeterLabel::MeterLabel(QWidget* parent, const QRect& design, Fit fit)
    : QLabel(parent), fit_(fit), anchorX_(design.left()) {
  setGeometry(design);
  setAlignment((fit == Fit::GrowFromLeftCentred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
  // Captions lie over the buttons below the reels; clicks must reach the buttons.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void MeterLabel::SetWords(const QString& text) {
  setText(text);
  FitToText();
}

QString MeterLabel::Spoken() const {
  // Captions pad with blanks for the eye; the ear needs none of them.
  const QString value = text().simplified();
  if (title_.isEmpty()) return value;
  return value.isEmpty() ? title_ : title_ + QStringLiteral(": ") + value;
}

void MeterLabel::FitToText() {
  if (fit_ == Fit::Fixed) return;
  const QSize size = sizeHint();
  setGeometry(anchorX_, y(), size.width(), size.height());
}

}  // namespace varlo
