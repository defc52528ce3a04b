// How the face meets a screen reader beyond its names: one voice that says what happened, the
// meters read with their values, and the blinking of a win kept off the accessibility bus.
#pragma once

#include <QString>
#include <cstdint>

class QWidget;

namespace varlo {

// How a widget is heard, beside what Qt makes of it by itself.
enum class Hearing : uint8_t {
  Voice,     // the face's one notification: read out each time Say gives it words
  Unheard,   // a cell cover or a line stroke: it blinks; never in a reader's view, never news
  Standing,  // a line marker: it blinks, yet stands in view with its window and is never news
  Meter,     // a coin meter: read "Credit: 725", its coins its value, news only from MeterChanged
  Quiet,     // a caption read where it stands, whose changes are told some other way
  Picture,   // a button that is only a frame for a picture: read as a picture, never pressed
  Dialog,    // a window of its own over the machine
};

// Teaches Qt's accessibility the face's own widgets and keeps the quiet ones off the bus.
// Before the first widget of the face is made.
void InstallFaceAccessibility();
// Before Qt's accessibility first hears of the widget (its first show).
void SetHearing(QWidget* widget, Hearing hearing);
// The voice says `words`, once, now.
void Say(QWidget* voice, const QString& words);
// One value-change event for a meter whose coins changed.
void MeterChanged(QWidget* meter);
// The coins a meter shows, or empty when it shows a word.
QString MeterValue(const QWidget* meter);

}  // namespace varlo
