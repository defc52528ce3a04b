// The screen's logical pixels per inch: the game's layout is drawn for 96.
#pragma once

#include <cstdint>

namespace varlo {

// The primary screen's logical pixels per inch across, rounded; 0 when there is no screen.
// When Qt scales the whole window for a dense screen, this stays at 96: the layout is kept.
int32_t ScreenDpi();

// Measures into `screendpi` and says whether it is exactly 96. Needs the application object.
bool IsScreenFontSmall(int32_t& screendpi);

}  // namespace varlo
