// Brings the game's windows to the front and gives the top one the keyboard, when the player
// starts the game again while it runs.
#pragma once

#include <QByteArray>
#include <QList>

class QWidget;

namespace varlo {

// `windows` from bottom to top; each is un-minimised and raised, and the last one activated.
// `startupId` is the launcher's note of the later start (empty when there is none): its time
// is that of the player's request, which is what a window manager weighs before it lets a
// window take the keyboard from the one the player is using.
void ActivateWindows(const QList<QWidget*>& windows, const QByteArray& startupId);

}  // namespace varlo
