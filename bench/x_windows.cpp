/*
 * Answers from outside a process whether that process has a window on screen. The display
 * connection is opened once at construction and held for the object's life. Each query walks the
 * root window's direct children, matches their _NET_WM_PID property against the pid, and checks
 * that the matching window is viewable.
 */
#include "bench/x_windows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace varlo::bench {

XWindows::XWindows() : display_(XOpenDisplay(nullptr)) {}

XWindows::~XWindows() {
  if (display_) XCloseDisplay(static_cast<Display*>(display_));
}

bool XWindows::ShowsWindowOf(pid_t pid) const {
  auto* display = static_cast<Display*>(display_);
  if (!display) return false;
  // With only_if_exists set, no atom is created. If no client has ever named _NET_WM_PID, no
  // window can carry it, so the answer is false at once.
  const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
  if (pidAtom == None) return false;
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return false;
  bool shown = false;
  for (unsigned int i = 0; i < count && !shown; ++i) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // Only a single 32-bit item is accepted. Xlib hands 32-bit property data back as longs, hence
    // the read through unsigned long before narrowing to pid_t.
    if (XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                           &data) == Success &&
        data && items == 1 && format == 32 && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid) {
      XWindowAttributes attributes{};
      // IsViewable needs the window and all its ancestors mapped, so a window that is merely
      // mapped counts as not shown.
      shown = XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable;
    }
    if (data) XFree(data);
  }
  if (children) XFree(children);
  return shown;
}

}  // namespace varlo::bench
