#include "players/fitted_text.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionButton>

namespace varlo {

namespace {

constexpr char kOwnFont[] = "varloOwnFont";
constexpr double kSmallestPoints = 5;
constexpr double kPointStep = 0.25;

// The font the control was given, kept aside the first time it is shrunk.
QFont OwnFont(QWidget* control) {
  const QVariant kept = control->property(kOwnFont);
  if (kept.isValid()) return kept.value<QFont>();
  control->setProperty(kOwnFont, control->font());
  return control->font();
}

template <typename Control>
void Fit(Control* control, const QString& text) {
  QFont font = OwnFont(control);
  control->setFont(font);
  control->setText(text);
  // A font given in pixels has no point size to step down; it keeps its size.
  while (font.pointSizeF() > kSmallestPoints &&
         QFontMetrics(font).horizontalAdvance(control->text()) > CaptionRoom(control)) {
    font.setPointSizeF(font.pointSizeF() - kPointStep);
    control->setFont(font);
  }
}

}  // namespace

int CaptionRoom(const QLabel* label) {
  // A framed label with no indent of its own indents its text by half an x.
  const int indent = label->indent() >= 0 ? label->indent()
                     : label->frameWidth() > 0 ? label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2
                                               : 0;
  return label->contentsRect().width() - 2 * label->margin() - indent;
}

int CaptionRoom(const QAbstractButton* button) {
  QStyleOptionButton option;
  option.initFrom(button);
  option.rect = button->rect();
  return button->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, button).width();
}

void SetFittedText(QLabel* label, const QString& text) { Fit(label, text); }
void SetFittedText(QAbstractButton* button, const QString& text) { Fit(button, text); }

}  // namespace varlo
