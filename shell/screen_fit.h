// The display mode the game asks for its window, on a desktop at 96 pixels per inch or scaled.
#pragma once

class QWidget;

namespace varlo {

class DisplayMode;

// Switches the screen for the game's `width` x `height` pixels (800 x 600, 640 x 480). On an
// unscaled desktop the screen takes that very size. A scaled desktop draws every window larger,
// so that size would cut the window: the screen then takes the smallest mode it lists that holds
// the size at the desktop's scale and the whole of `main` with its frame, or stays as it is.
void SwitchScreenFor(DisplayMode& display, const QWidget& main, int width, int height);

}  // namespace varlo
