// What a screen reader says of the cabinet: each button's command, each meter's title, what a
// picture on the face shows, and the words it is told as a spin ends.
#pragma once

#include <QString>

#include "core/cabinet.h"
#include "core/game_record.h"

namespace varlo {

// The name of a control that always says the same ("Bet 3 coins a line and spin"); empty for
// a control that is named by what it shows.
QString AccessibleName(Control control);
// The title a meter's value is read with ("Credit"); empty for a caption that says it all.
QString MeterTitle(Widget meter);
// What `control` shows with `picture` ("Card: ace of hearts"); empty when that is no news.
QString PictureSays(Control control, Picture picture);

// What the machine says when a spin's reels have stopped: "No win", or the win and each paying
// line with its symbol, how many reels it ran and its pay, and the Hearts' pay.
QString SpinSays(const SpinOutcome& spin);
// What it says when the feature's win is taken into the credit.
QString FeatureSays(int32_t total);

}  // namespace varlo
