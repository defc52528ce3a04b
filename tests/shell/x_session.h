// A private X server at 1280 x 1024 and what a player does on it: find a window by its
// caption, look at a part of the screen, click and type through xdotool, ask a window to close.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/display/screen_look.h"
#include "tests/display/xvfb_server.h"

using Display = struct _XDisplay;
class QProcess;

namespace varlo::testing {

using namespace std::chrono_literals;

// Polls `condition` until it holds or `timeout` passes; a loaded machine gets the whole time.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

class XSession {
 public:
  XSession() : XSession(QSize(1280, 1024)) {}
  // A private Xvfb of that size, whose own mode is the only one its output lists.
  explicit XSession(QSize screen);
  // An X server that is already there (XWayland's), not one of the session's own.
  explicit XSession(std::string display);
  ~XSession();
  // The server goes away under everything connected to it, as when a desktop session ends
  // and takes its display first; this session's own connection is closed before.
  void LoseServer();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  // The output lists `size` beside its own, as a monitor lists the sizes it shows.
  bool ListMode(QSize size) const;
  // Merges an X resource ("Xft.dpi: 192") into the screen's, as a desktop's settings do.
  bool MergeResource(const std::string& line) const;

  // Empty when Xvfb did not come up.
  const std::string& display() const { return name_; }
  ScreenLook Look() const { return LookAt(display()); }
  static ScreenLook Untouched() { return Showing(1280, 1024, 1); }

  // The shown top-level window whose caption is `caption` (or begins with it).
  std::optional<unsigned long> FindWindow(const std::string& caption, bool whole = true) const;
  std::optional<unsigned long> WaitForWindow(const std::string& caption, bool whole = true,
                                             std::chrono::milliseconds timeout = 30s) const;
  bool WaitUntilGone(const std::string& caption, std::chrono::milliseconds timeout = 30s) const;
  // How many shown top-level windows have a caption that begins with `caption`.
  int CountWindows(const std::string& caption) const;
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
  // A plain window of the test's own over `area`, mapped on top of the others and given the
  // keyboard: another program the player turned to.
  unsigned long Cover(const QRect& area) const;
  // The shown top-level windows, from the bottom of the stack to the top.
  std::vector<unsigned long> Stacking() const;
  // The window that has the keyboard; 0 when none has.
  unsigned long Focused() const;

  // Starts a window manager (openbox) on the display and waits until it has taken it over;
  // from then on top-level windows are its frames' children, found by ActiveWindow alone.
  bool StartWindowManager();
  // The window the window manager says is active; 0 when none is.
  unsigned long ActiveWindow() const;
  // Asks the window manager to make `window` the active one, as a taskbar does for a click.
  void Activate(unsigned long window) const;
  // The windows the window manager keeps (_NET_CLIENT_LIST_STACKING), from the bottom up.
  std::vector<unsigned long> ManagedStacking() const;
  // The managed window whose caption begins with `caption`, once there is one.
  std::optional<unsigned long> WaitForManaged(const std::string& caption,
                                              std::chrono::milliseconds timeout = 30s) const;
  // The window with the frame its window manager drew around it (_NET_FRAME_EXTENTS), in root
  // coordinates; the window alone until the window manager has said what its frame is.
  QRect FrameGeometry(unsigned long window) const;
  // The window manager's minimise, as a title bar's button asks for it.
  void Minimize(unsigned long window) const;
  bool Viewable(unsigned long window) const;

  // The window manager's close request (WM_DELETE_WINDOW), as a close box sends it.
  void AskToClose(unsigned long window) const;

 private:
  bool Xdotool(const QStringList& arguments) const;
  // The window's mapped children, from the bottom of its stack to the top.
  std::vector<unsigned long> ShownChildren(unsigned long window) const;

  std::unique_ptr<XvfbServer> server_;
  std::string name_;
  Display* connection_ = nullptr;
  unsigned long grabFrom_ = 0;
  std::unique_ptr<QProcess> windowManager_;
};

// Whether the pictures in `area` are greyed out, as a disabled button draws itself.
bool Greyed(const QImage& area);

}  // namespace varlo::testing
