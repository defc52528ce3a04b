// What a screen reader says of the cabinet: each button's command, each meter's title, what a
// picture on the face shows, and the notices it reads out as they appear or change.
#pragma once

#include <QAccessible>
#include <QString>

#include "core/cabinet.h"

class QWidget;

namespace varlo {

// The name of a control that always says the same ("Bet 3 coins a line and spin"); empty for
// a control that is named by what it shows.
QString AccessibleName(Control control);
// The title a meter's value is read with ("Credit"); empty for a caption that says it all.
QString MeterTitle(Widget meter);
// What `control` shows with `picture` ("Card: ace of hearts"); empty when that is no news.
QString PictureSays(Control control, Picture picture);

// The role of the controls that are read out as they appear or change, NoRole for the others.
QAccessible::Role AnnouncedRoleOf(Widget widget);
// Teaches Qt's accessibility what the face's own widgets are: the notices below, and the reel
// windows, read by the symbols they show. Before the first widget of the face is made.
void InstallFaceAccessibility();
// Makes `widget` a notice (QAccessible::Notification) or an alert (AlertMessage), read out
// whenever it shows. A notice is read again when its words change, an alert whenever it is
// shown again, even while it stands: the same refusal twice is two refusals.
void MarkAnnounced(QWidget* widget, QAccessible::Role role);
// The role a notice or an alert was given; NoRole for every other widget.
QAccessible::Role AnnouncedRole(const QWidget* widget);
// Reads a shown notice out again, as if it had just appeared: its words changed while it
// stood, or it was shown once more. Qt 6.4 has no announcement of its own; a screen reader
// speaks an alert or a notification when it becomes showing, so the change is sent as that.
void Announce(QWidget* widget);

}  // namespace varlo
