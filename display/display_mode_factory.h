// Chooses how the game switches the display, from the window system Qt runs on.
#pragma once

#include <memory>
#include <string>

#include "display/display_mode.h"

namespace varlo {

// On X (Qt's xcb platform) the X screen's own modes, guarded by the program `guardProgram`;
// on Wayland, XWayland, offscreen or an X server without mode switching, a display that stays
// as it is. Call it after the application object exists.
std::unique_ptr<DisplayMode> MakeDisplayMode(const std::string& guardProgram);
// The same for the game, whose guard program is installed beside its sound module.
std::unique_ptr<DisplayMode> MakeDisplayMode();

}  // namespace varlo
