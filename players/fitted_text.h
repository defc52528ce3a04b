// Captions that must be read whole in a control drawn for shorter ones: a
// twelve-letter name in capitals, a meter of ten digits.
#pragma once

class QAbstractButton;
class QLabel;
class QString;

namespace varlo {

// Sets the caption in the control's own font, made smaller (never larger) only
// as far as the whole caption needs to fit inside the control. A button's caption
// too long to stay readable on one line goes onto two, as large as its height lets them.
void SetFittedText(QLabel* label, const QString& text);
void SetFittedText(QAbstractButton* button, const QString& text);
// The caption last given to SetFittedText, on one line as it was given.
QString FittedCaption(const QAbstractButton* button);

// The width a caption may take inside the control, in its current font.
int CaptionRoom(const QLabel* label);
int CaptionRoom(const QAbstractButton* button);

}  // namespace varlo
