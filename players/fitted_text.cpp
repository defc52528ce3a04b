#include "players/fitted_text.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStringList>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cstdlib>

namespace varlo {

namespace {

constexpr char kOwnFont[] = "varloOwnFont";
constexpr char kWholeCaption[] = "varloWholeCaption";
constexpr double kSmallestPoints = 5;
// Below this a caption's capitals stand about five pixels high: a button's caption
// goes onto two lines before it shrinks past it.
constexpr double kReadablePoints = 7;
constexpr double kPointStep = 0.25;

// The font the control was given, kept aside the first time it is shrunk.
QFont OwnFont(QWidget* control) {
  const QVariant kept = control->property(kOwnFont);
  if (kept.isValid()) return kept.value<QFont>();
  control->setProperty(kOwnFont, control->font());
  return control->font();
}

// Whether every line of the caption fits across the room, and all of them down the height given.
bool Fits(const QFont& font, const QStringList& lines, int room, int height) {
  const QFontMetrics metrics(font);
  for (const QString& line : lines)
    if (metrics.horizontalAdvance(line) > room) return false;
  return lines.size() < 2 || metrics.lineSpacing() * lines.size() <= height;
}

// The caption's own font, stepped down (never up) until the lines fit or `floor` is reached.
QFont Shrunk(QFont font, const QStringList& lines, int room, int height, double floor) {
  // A font given in pixels has no point size to step down; it keeps its size.
  while (font.pointSizeF() > floor && !Fits(font, lines, room, height))
    font.setPointSizeF(std::max(floor, font.pointSizeF() - kPointStep));
  return font;
}

// The caption in two lines, broken at the blank nearest its middle, or between the characters
// nearest it when it has none: never inside a character drawn from several code points, nor
// between the two ampersands that show one.
QStringList TwoLines(const QString& text) {
  const qsizetype middle = text.size() / 2;
  const auto nearer = [middle](qsizetype at, qsizetype best) {
    return best < 0 || std::abs(at - middle) < std::abs(best - middle);
  };
  qsizetype blank = -1;
  for (qsizetype i = 1; i < text.size(); ++i)
    if (text[i] == QLatin1Char(' ') && nearer(i, blank)) blank = i;
  if (blank > 0) return {text.left(blank).trimmed(), text.mid(blank).trimmed()};
  qsizetype at = -1;
  QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
  for (qsizetype i = characters.toNextBoundary(); i > 0 && i < text.size(); i = characters.toNextBoundary()) {
    qsizetype ampersands = 0;
    while (ampersands < i && text[i - 1 - ampersands] == QLatin1Char('&')) ++ampersands;
    if (ampersands % 2 == 0 && nearer(i, at)) at = i;
  }
  if (at < 0) return {text};
  return {text.left(at), text.mid(at)};
}

void Fit(QLabel* label, const QString& text) {
  label->setFont(OwnFont(label));
  label->setText(text);
  label->setFont(Shrunk(label->font(), {text}, CaptionRoom(label), label->height(), kSmallestPoints));
}

void Fit(QAbstractButton* button, const QString& text) {
  const QFont own = OwnFont(button);
  button->setFont(own);
  button->setText(text);
  button->setProperty(kWholeCaption, text);
  const int room = CaptionRoom(button);
  const QFont oneLine = Shrunk(own, {text}, room, button->height(), kReadablePoints);
  if (Fits(oneLine, {text}, room, button->height())) {
    button->setFont(Shrunk(own, {text}, room, button->height(), kSmallestPoints));
    return;
  }
  // Too long to read on one line: two lines, as large as the button's height lets them be.
  const QStringList lines = TwoLines(text);
  if (lines.size() < 2) {
    button->setFont(Shrunk(own, {text}, room, button->height(), kSmallestPoints));
    return;
  }
  button->setFont(Shrunk(own, lines, room, button->height(), kSmallestPoints));
  button->setText(lines.join(QLatin1Char('\n')));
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

QString FittedCaption(const QAbstractButton* button) {
  const QVariant whole = button->property(kWholeCaption);
  return whole.isValid() ? whole.toString() : button->text();
}

}  // namespace varlo
