// What the small windows the menu opens share: their lettering, and how they
// stand beside the main window, which they disable while they are open.
#pragma once

#include <QFont>

class QWidget;

namespace varlo {

// "MS Sans Serif" is not found on a Linux desktop, and fontconfig's stand-in for it is
// far wider than it was; Liberation Sans keeps close to its measure, so the captions
// still fit the controls drawn around them.
QFont WindowFont(double points);

// Makes `window` a dialog of `main`'s, a window of its own that the window manager keeps
// above `main` and that is deleted the moment `main` goes. Not a Qt child: disabling the
// main window would disable it too.
void StandBeside(QWidget* window, QWidget* main);

// Puts the whole window, a window manager's frame and title bar included, in the top-left
// corner of the screen, whether or not the window is shown yet.
void MoveToCorner(QWidget* window);

// Enables the main window again, and gives it the keyboard if it is shown.
void GiveBack(QWidget* main);

}  // namespace varlo
