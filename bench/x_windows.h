// The top-level windows of the X display, seen from outside the programs that own them. Kept
// apart from Qt's headers, which Xlib's macros spoil.
#pragma once

#include <sys/types.h>

namespace varlo::bench {

class XWindows {
 public:
  XWindows();  // connects to the display DISPLAY names
  ~XWindows();
  XWindows(const XWindows&) = delete;
  XWindows& operator=(const XWindows&) = delete;

  bool open() const { return display_ != nullptr; }
  // Whether a top-level window of the process `pid` is on the screen (Qt names its windows'
  // process in _NET_WM_PID).
  bool ShowsWindowOf(pid_t pid) const;

 private:
  void* display_;
};

}  // namespace varlo::bench
