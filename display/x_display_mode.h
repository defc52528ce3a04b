// The display mode of an X screen, switched through the resize-and-rotate extension.
#pragma once

#include <memory>
#include <string>

#include "display/display_mode.h"

namespace varlo {

// Opens its own connection to the X server `displayName` names (the DISPLAY variable when
// null) and switches the game's output: the primary one, else the first that shows a picture.
// A size the output does not list is made and added to it, and taken off again on restore.
// The first change starts a guard, the program `guardProgram`, that restores the screen if the
// game dies first.
// The connection is closed, and the screen given back, when the object goes.
// Null when there is no such server or it cannot change modes (XWayland only pretends to).
std::unique_ptr<DisplayMode> OpenXDisplayMode(const char* displayName, const std::string& guardProgram);

}  // namespace varlo
