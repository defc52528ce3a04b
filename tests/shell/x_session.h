// A private X server at 1280 x 1024 and what a player does on it: find a window by its
// caption, look at a part of the screen, click and type through xdotool, ask a window to close.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "tests/display/screen_look.h"
#include "tests/display/xvfb_server.h"

using Display = struct _XDisplay;

namespace varlo::testing {

using namespace std::chrono_literals;

// Polls `condition` until it holds or `timeout` passes; a loaded machine gets the whole time.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

class XSession {
 public:
  XSession();
  // An X server that is already there (XWayland's), not one of the session's own.
  explicit XSession(std::string display);
  ~XSession();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  // Empty when Xvfb did not come up.
  const std::string& display() const { return name_; }
  ScreenLook Look() const { return LookAt(display()); }
  static ScreenLook Untouched() { return Showing(1280, 1024, 1); }

  // The shown top-level window whose caption is `caption` (or begins with it).
  std::optional<unsigned long> FindWindow(const std::string& caption, bool whole = true) const;
  std::optional<unsigned long> WaitForWindow(const std::string& caption, bool whole = true,
                                             std::chrono::milliseconds timeout = 30s) const;
  bool WaitUntilGone(const std::string& caption, std::chrono::milliseconds timeout = 30s) const;
  std::string Caption(unsigned long window) const;
  QRect Geometry(unsigned long window) const;

  // What the screen shows in `area`, read back from the server.
  QImage Grab(const QRect& area) const;
  // Reads the pictures back from `window` rather than the root: under XWayland each window keeps
  // its own picture and the root shows none of them. `area` stays in root coordinates.
  void GrabFrom(unsigned long window) { grabFrom_ = window; }

  // Input through the X server's test extension, as a player's mouse and keyboard give it.
  bool Click(QPoint at) const;
  bool Key(const std::string& key) const;
  bool FocusAndKey(unsigned long window, const std::string& key) const;
  // The window manager's close request (WM_DELETE_WINDOW), as a close box sends it.
  void AskToClose(unsigned long window) const;

 private:
  bool Xdotool(const QStringList& arguments) const;

  std::unique_ptr<XvfbServer> server_;
  std::string name_;
  Display* connection_ = nullptr;
  unsigned long grabFrom_ = 0;
};

// Whether the pictures in `area` are greyed out, as a disabled button draws itself.
bool Greyed(const QImage& area);

}  // namespace varlo::testing
