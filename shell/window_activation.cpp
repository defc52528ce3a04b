// On X the raising and the keyboard go through a connection of our own, with a time taken
// now; elsewhere Qt's own calls.
#include "shell/window_activation.h"

#include <QGuiApplication>
#include <QWidget>
#include <algorithm>
#include <optional>

// Last: Xlib's macros (None, Bool, Status) would spoil Qt's headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace varlo {

namespace {

// Xlib's default handler of a request error ends the process: a window that went away in the
// meantime must not end the game. The handler is the whole process's, so it is put back after.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

// Qt asks with the time of the last event it had from the server. For a game left alone
// that is older than the player's latest click elsewhere, and the server (or the window
// manager) does not move the keyboard on a request older than the last move.
Time ServerTime(Display* x) {
  const Window probe = XCreateSimpleWindow(x, DefaultRootWindow(x), -1, -1, 1, 1, 0, 0, 0);
  XSelectInput(x, probe, PropertyChangeMask);
  const Atom name = XInternAtom(x, "WM_NAME", False);
  XChangeProperty(x, probe, name, XA_STRING, 8, PropModeAppend, nullptr, 0);
  XEvent event{};
  XWindowEvent(x, probe, PropertyChangeMask, &event);
  XDestroyWindow(x, probe);
  return event.xproperty.time;
}

// A launcher's note ends in "_TIME" and the time of the click that started the program.
std::optional<Time> LaunchTime(const QByteArray& startupId) {
  const qsizetype at = startupId.lastIndexOf("_TIME");
  if (at < 0) return std::nullopt;
  bool number = false;
  const qulonglong time = startupId.mid(at + 5).toULongLong(&number);
  if (!number || time == 0 || time > 0xffffffffULL) return std::nullopt;
  return static_cast<Time>(time);
}

bool WindowManagerRuns(Display* x) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom check = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", False);
  const bool runs = XGetWindowProperty(x, DefaultRootWindow(x), check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                                       &after, &data) == Success &&
                    type == XA_WINDOW && count == 1;
  if (data != nullptr) XFree(data);
  return runs;
}

void AskWindowManagerToActivate(Display* x, Window window, Time time) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(x, "_NET_ACTIVE_WINDOW", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = 1;  // asked by the application
  event.xclient.data.l[1] = static_cast<long>(time);
  XSendEvent(x, DefaultRootWindow(x), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

// The later start maps no window, so the launcher would show it busy until its own time ran
// out: the start is over, and the desktop is told so.
void EndStartupNotice(Display* x, const QByteArray& startupId) {
  QByteArray quoted;
  for (const char c : startupId) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  const QByteArray message = QByteArray("remove: ID=\"") + quoted + "\"" + '\0';
  const Window sender = XCreateSimpleWindow(x, DefaultRootWindow(x), -1, -1, 1, 1, 0, 0, 0);
  const Atom begin = XInternAtom(x, "_NET_STARTUP_INFO_BEGIN", False);
  const Atom more = XInternAtom(x, "_NET_STARTUP_INFO", False);
  for (qsizetype at = 0; at < message.size(); at += 20) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = sender;
    event.xclient.message_type = at == 0 ? begin : more;
    event.xclient.format = 8;
    const QByteArray piece = message.mid(at, 20);
    std::copy(piece.begin(), piece.end(), event.xclient.data.b);
    XSendEvent(x, DefaultRootWindow(x), False, PropertyChangeMask, &event);
  }
  XDestroyWindow(x, sender);
}

void ActivateThroughQt(const QList<QWidget*>& windows) {
  for (QWidget* window : windows) window->raise();
  windows.last()->activateWindow();
}

}  // namespace

void ActivateWindows(const QList<QWidget*>& windows, const QByteArray& startupId) {
  if (windows.isEmpty()) return;
  for (QWidget* window : windows)
    if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (QGuiApplication::platformName() != QLatin1String("xcb") || x11 == nullptr || x11->display() == nullptr)
    return ActivateThroughQt(windows);
  // What Qt asked of the server (the windows mapped again) goes before what follows here.
  XFlush(x11->display());
  Display* x = XOpenDisplay(DisplayString(x11->display()));
  if (x == nullptr) return ActivateThroughQt(windows);
  const XErrorHandler previous = XSetErrorHandler(IgnoreError);
  const Time now = ServerTime(x);
  for (QWidget* window : windows) XRaiseWindow(x, static_cast<Window>(window->winId()));
  const auto top = static_cast<Window>(windows.last()->winId());
  if (WindowManagerRuns(x)) AskWindowManagerToActivate(x, top, LaunchTime(startupId).value_or(now));
  else XSetInputFocus(x, top, RevertToParent, now);
  if (!startupId.isEmpty()) EndStartupNotice(x, startupId);
  XSync(x, False);
  XSetErrorHandler(previous);
  XCloseDisplay(x);
}

}  // namespace varlo
