// Reads and drives the private X server with plain Xlib calls and the xdotool program,
// independent of the game's own toolkit.
#include "tests/shell/x_session.h"

#include <QProcess>
#include <thread>

// Last: Xlib's macros (None, Bool, Status) would spoil Qt's headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/Xutil.h>

#include "display/randr_screen.h"

namespace varlo::testing {
namespace {

// X hands request errors to one handler for the whole process, and its default handler ends the
// process. The windows the test looks at belong to the game and the window manager, which make
// and destroy them in their own time (a menu that closes, a second start that ends): one listed
// by the tree may be gone by the time it is looked at. While one of these is in scope, such a
// look on the session's connection fails as for any window that is not there (the call returns
// 0) and the caller looks again later; any other error still goes to the handler before.
class VanishedWindowsIgnored {
 public:
  // Guards can nest. Only the outermost one installs Handle, and depth_ counts the others. The
  // first XSync makes errors of earlier requests reach the previous handler, so this guard never
  // swallows them.
  explicit VanishedWindowsIgnored(Display* display) : display_(display) {
    if (depth_++ > 0) return;
    XSync(display_, False);
    watched_ = display_;
    previous_ = XSetErrorHandler(Handle);
  }
  ~VanishedWindowsIgnored() {
    // Inner guards only count down. The outermost one syncs first, so errors of requests sent in
    // its scope arrive while Handle is still installed, and only then puts the previous handler
    // back.
    if (--depth_ > 0) return;
    // A request's error comes back with the next answer the connection waits for.
    XSync(display_, False);
    XSetErrorHandler(previous_);
    watched_ = nullptr;
  }
  VanishedWindowsIgnored(const VanishedWindowsIgnored&) = delete;
  VanishedWindowsIgnored& operator=(const VanishedWindowsIgnored&) = delete;

 private:
  static int Handle(Display* display, XErrorEvent* error) {
    // Errors on another connection, or of any other kind, go to the handler that was installed
    // before; with none, they are dropped.
    if (display == watched_ && Vanished(*error)) return 0;
    return previous_ != nullptr ? previous_(display, error) : 0;
  }
  // What a look at a window that is gone (or no longer shown, for a picture) answers.
  static bool Vanished(const XErrorEvent& error) {
    switch (error.request_code) {
      case X_QueryTree:
      case X_GetWindowAttributes:
      case X_GetGeometry:
      case X_GetProperty:
      case X_TranslateCoords:
      case X_GetImage:
        // BadMatch also covers GetImage of a window that is no longer shown. Only these read-only
        // requests are covered, so no change the test makes is ever hidden.
        return error.error_code == BadWindow || error.error_code == BadDrawable || error.error_code == BadMatch;
      default:
        return false;
    }
  }

  Display* display_;
  // These are static because Xlib keeps one error handler for the whole process.
  static inline int depth_ = 0;
  static inline Display* watched_ = nullptr;
  static inline XErrorHandler previous_ = nullptr;
};

}  // namespace

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // The condition is checked before the first sleep, so one that already holds returns at once.
  // After the deadline passes, it still gets one last check that follows the final 50 ms sleep.
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(50ms);
  }
  return true;
}

XSession::XSession(QSize screen)
    : server_(std::make_unique<XvfbServer>(std::to_string(screen.width()) + "x" + std::to_string(screen.height()) + "x24")),
      name_(server_->name()) {
  if (!name_.empty()) connection_ = XOpenDisplay(name_.c_str());
}

XSession::XSession(std::string display) : name_(std::move(display)) {
  connection_ = XOpenDisplay(name_.c_str());
  // On failure the name is cleared, so display() is empty exactly as when a private Xvfb fails;
  // server_ stays null and this server is never ended here.
  if (connection_ == nullptr) name_.clear();
}

XSession::~XSession() {
  if (windowManager_ != nullptr) {
    windowManager_->kill();
    windowManager_->waitForFinished();
  }
  // Members are destroyed after this body runs, so the private Xvfb in server_ ends only after
  // this connection is closed.
  if (connection_ != nullptr) XCloseDisplay(connection_);
}

bool XSession::ListMode(QSize size) const {
  if (connection_ == nullptr) return false;
  RandrScreen screen(connection_);
  std::vector<AddedMode> added;
  const std::optional<ScreenSetting> now = screen.Current();
  // The added list is a local that is thrown away; the answer is false with no connection or no
  // current setting, and otherwise it is ModeFor's.
  return now && screen.ModeFor(*now, size.width(), size.height(), added);
}

bool XSession::MergeResource(const std::string& line) const {
  QProcess xrdb;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(display()));
  xrdb.setProcessEnvironment(environment);
  // With -nocpp xrdb takes the text as it stands, without running the C preprocessor; -merge adds
  // it to the resources already on the screen.
  xrdb.start(QStringLiteral("xrdb"), {QStringLiteral("-nocpp"), QStringLiteral("-merge")});
  if (!xrdb.waitForStarted(30000)) return false;
  xrdb.write(QByteArray::fromStdString(line + "\n"));
  xrdb.closeWriteChannel();
  return xrdb.waitForFinished(30000) && xrdb.exitStatus() == QProcess::NormalExit && xrdb.exitCode() == 0;
}

void XSession::LoseServer() {
  // The connection is closed before the server goes, because Xlib's default handler for a lost
  // connection ends the process.
  if (connection_ != nullptr) XCloseDisplay(connection_);
  connection_ = nullptr;
  server_.reset();
}

bool XSession::StartWindowManager() {
  if (connection_ == nullptr) return false;
  windowManager_ = std::make_unique<QProcess>();
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(display()));
  windowManager_->setProcessEnvironment(environment);
  windowManager_->setStandardOutputFile(QProcess::nullDevice());
  windowManager_->setStandardErrorFile(QProcess::nullDevice());
  // Openbox's output is thrown away; success depends only on its taking over the root window
  // within 30 seconds.
  windowManager_->start(QStringLiteral("openbox"), {});
  if (!windowManager_->waitForStarted(30000)) return false;
  // A window manager names itself on the root window once it has taken the screen.
  const Atom check = XInternAtom(connection_, "_NET_SUPPORTING_WM_CHECK", False);
  return WaitFor([&] {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool named = XGetWindowProperty(connection_, DefaultRootWindow(connection_), check, 0, 1, False, XA_WINDOW,
                                          &type, &format, &count, &after, &data) == Success && count == 1;
    if (data != nullptr) XFree(data);
    return named;
  }, 30s);
}

unsigned long XSession::ActiveWindow() const {
  const Atom active = XInternAtom(connection_, "_NET_ACTIVE_WINDOW", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  unsigned long window = 0;
  // Only one item is read. The result stays 0 when the property is missing, has another type, or
  // holds anything but one window.
  if (XGetWindowProperty(connection_, DefaultRootWindow(connection_), active, 0, 1, False, XA_WINDOW, &type, &format,
                         &count, &after, &data) == Success &&
      data != nullptr && count == 1)
    window = *reinterpret_cast<unsigned long*>(data);
  if (data != nullptr) XFree(data);
  return window;
}

void XSession::Activate(unsigned long window) const {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(connection_, "_NET_ACTIVE_WINDOW", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = 2;  // a pager or taskbar, which acts for the player
  event.xclient.data.l[1] = CurrentTime;
  // A request meant for the window manager goes to the root with substructure masks, where a
  // window manager listens; the XSync makes sure it reaches the server before returning.
  XSendEvent(connection_, DefaultRootWindow(connection_), False, SubstructureRedirectMask | SubstructureNotifyMask,
             &event);
  XSync(connection_, False);
}

namespace {

// A property of 32-bit items (windows, cardinals), as Xlib hands them: one long each.
std::vector<unsigned long> LongsOf(Display* connection, unsigned long window, const char* property, Atom type) {
  std::vector<unsigned long> items;
  Atom actual = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // The length is counted in 32-bit units, so at most 4096 items are read. A property of another
  // type or another format gives an empty list.
  if (XGetWindowProperty(connection, window, XInternAtom(connection, property, False), 0, 4096, False, type, &actual,
                         &format, &count, &after, &data) == Success &&
      data != nullptr && format == 32) {
    const auto* longs = reinterpret_cast<const unsigned long*>(data);
    items.assign(longs, longs + count);
  }
  if (data != nullptr) XFree(data);
  return items;
}

}  // namespace

std::vector<unsigned long> XSession::ManagedStacking() const {
  return LongsOf(connection_, DefaultRootWindow(connection_), "_NET_CLIENT_LIST_STACKING", XA_WINDOW);
}

std::optional<unsigned long> XSession::WaitForManaged(const std::string& caption,
                                                      std::chrono::milliseconds timeout) const {
  std::optional<unsigned long> found;
  WaitFor([&] {
    for (const unsigned long window : ManagedStacking())
      if (Caption(window).rfind(caption, 0) == 0 && Viewable(window)) found = window;
    return found.has_value();
  }, timeout);
  return found;
}

QRect XSession::FrameGeometry(unsigned long window) const {
  // This guard encloses the one inside Geometry, so the nested guard only counts up and down.
  const VanishedWindowsIgnored vanished(connection_);
  const QRect client = Geometry(window);
  const std::vector<unsigned long> extents = LongsOf(connection_, window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
  if (extents.size() != 4) return client;
  // Left, right, top, bottom.
  return client.adjusted(-static_cast<int>(extents[0]), -static_cast<int>(extents[2]), static_cast<int>(extents[1]),
                         static_cast<int>(extents[3]));
}

void XSession::Minimize(unsigned long window) const {
  // XIconifyWindow only sends the window manager a request; the window is minimised once the
  // manager acts on it.
  XIconifyWindow(connection_, window, DefaultScreen(connection_));
  XSync(connection_, False);
}

bool XSession::Viewable(unsigned long window) const {
  const VanishedWindowsIgnored vanished(connection_);
  XWindowAttributes attributes{};
  // A window that is gone yields 0 through the guard, and so does one that is mapped under an
  // unmapped ancestor, since it is not IsViewable.
  return XGetWindowAttributes(connection_, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

std::string XSession::Caption(unsigned long window) const {
  const VanishedWindowsIgnored vanished(connection_);
  // Qt names its windows in UTF-8 under the desktop's property; WM_NAME is the fallback.
  const Atom name = XInternAtom(connection_, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(connection_, "UTF8_STRING", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string caption;
  // The length of 1024 units allows up to 4096 bytes. For 8-bit data, count is a byte count, and
  // the type check makes sure the bytes really are UTF8_STRING.
  if (XGetWindowProperty(connection_, window, name, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
          Success &&
      data != nullptr && type == utf8) {
    caption.assign(reinterpret_cast<const char*>(data), count);
  } else {
    char* plain = nullptr;
    // With neither property present, the caption is empty.
    if (XFetchName(connection_, window, &plain) != 0 && plain != nullptr) caption = plain;
    if (plain != nullptr) XFree(plain);
  }
  if (data != nullptr) XFree(data);
  return caption;
}

std::vector<unsigned long> XSession::Stacking() const {
  if (connection_ == nullptr) return {};
  // Only the root's direct children are listed; with a reparenting window manager these are its
  // frames.
  return ShownChildren(DefaultRootWindow(connection_));
}

std::vector<unsigned long> XSession::ShownChildren(unsigned long window) const {
  const VanishedWindowsIgnored vanished(connection_);
  std::vector<unsigned long> shown;
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  // The server lists a window's children from the bottom of the stack to the top.
  if (XQueryTree(connection_, window, &root, &parent, &children, &count) == 0) return shown;
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes attributes{};
    // A child that is destroyed between the tree listing and this query fails with BadWindow. The
    // guard turns that into a 0 return, so the child is simply skipped.
    if (XGetWindowAttributes(connection_, children[i], &attributes) != 0 && attributes.map_state == IsViewable)
      shown.push_back(children[i]);
  }
  if (children != nullptr) XFree(children);
  return shown;
}

std::optional<unsigned long> XSession::FindWindow(const std::string& caption, bool whole) const {
  auto named = [&](unsigned long window) {
    const std::string name = Caption(window);
    // Prefix matching uses rfind with position 0, which can only match at the start: "Passing"
    // finds "Passing by". An empty caption with whole false matches any window.
    return whole ? name == caption : name.rfind(caption, 0) == 0;
  };
  // Windows are searched from the bottom of the stack up, and the first match is returned; frames'
  // children are only searched one level down.
  const std::vector<unsigned long> top = Stacking();
  for (const unsigned long window : top)
    if (named(window)) return window;
  // A window manager (XWayland's) puts each window into a frame of its own: look one level down too.
  for (const unsigned long frame : top)
    for (const unsigned long window : ShownChildren(frame))
      if (named(window)) return window;
  return std::nullopt;
}

int XSession::CountWindows(const std::string& caption) const {
  int count = 0;
  // Only top-level windows are counted, without looking into frames, and captions are matched by
  // prefix.
  for (const unsigned long window : Stacking()) count += Caption(window).rfind(caption, 0) == 0 ? 1 : 0;
  return count;
}

unsigned long XSession::Cover(const QRect& area) const {
  const Window cover = XCreateSimpleWindow(connection_, DefaultRootWindow(connection_), area.x(), area.y(),
                                           static_cast<unsigned>(area.width()), static_cast<unsigned>(area.height()),
                                           0, 0, 0x808080);
  XMapRaised(connection_, cover);
  XSync(connection_, False);
  // A window manager maps it in its own time, and the keyboard goes only to a shown window.
  WaitFor([&] { return Viewable(cover); }, 30s);
  XSetInputFocus(connection_, cover, RevertToParent, CurrentTime);
  XSync(connection_, False);
  return cover;
}

unsigned long XSession::Focused() const {
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(connection_, &focus, &revert);
  // PointerRoot is reported as 0, the same as no focus at all.
  return focus == PointerRoot ? 0 : focus;
}

std::optional<unsigned long> XSession::WaitForWindow(const std::string& caption, bool whole,
                                                     std::chrono::milliseconds timeout) const {
  std::optional<unsigned long> found;
  // The assignment inside the condition keeps the last lookup's result, which is the one returned.
  WaitFor([&] { return (found = FindWindow(caption, whole)).has_value(); }, timeout);
  return found;
}

bool XSession::WaitUntilGone(const std::string& caption, std::chrono::milliseconds timeout) const {
  // Prefix matching is used, so any remaining window whose caption begins with the text keeps the
  // wait going.
  return WaitFor([&] { return !FindWindow(caption, false); }, timeout);
}

QRect XSession::Geometry(unsigned long window) const {
  const VanishedWindowsIgnored vanished(connection_);
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(connection_, window, &attributes) == 0) return {};
  int x = 0, y = 0;
  Window child = 0;
  // The origin is translated to the root, so a framed window's position includes its frame's
  // offset. The size comes from the attributes, and a window that is gone gives an empty QRect.
  if (XTranslateCoordinates(connection_, window, DefaultRootWindow(connection_), 0, 0, &x, &y, &child) == 0) return {};
  return {x, y, attributes.width, attributes.height};
}

QImage XSession::Grab(const QRect& area) const {
  const VanishedWindowsIgnored vanished(connection_);
  QImage picture(area.size(), QImage::Format_RGB32);
  Window from = DefaultRootWindow(connection_);
  int left = area.x(), top = area.y();
  if (grabFrom_ != 0) {
    Window child = 0;
    // The area is moved from root coordinates into the window's own: with the window at (100,50),
    // an area at (120,60) is read from (20,10).
    XTranslateCoordinates(connection_, from, grabFrom_, area.x(), area.y(), &left, &top, &child);
    from = grabFrom_;
  }
  XImage* image = XGetImage(connection_, from, left, top,
                            static_cast<unsigned>(area.width()), static_cast<unsigned>(area.height()), AllPlanes, ZPixmap);
  if (image == nullptr) return {};
  for (int y = 0; y < area.height(); ++y)
    for (int x = 0; x < area.width(); ++x) picture.setPixel(x, y, static_cast<QRgb>(XGetPixel(image, x, y)) | 0xff000000u);
  XDestroyImage(image);
  return picture;
}

bool XSession::Xdotool(const QStringList& arguments) const {
  QProcess xdotool;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(display()));
  xdotool.setProcessEnvironment(environment);
  xdotool.start(QStringLiteral("xdotool"), arguments);
  // The wait also yields false when xdotool never started; only a normal exit with code 0 within
  // 30 seconds counts as success.
  return xdotool.waitForFinished(30000) && xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0;
}

bool XSession::Click(QPoint at) const {
  return Xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                  QStringLiteral("click"), QStringLiteral("1")});
}

bool XSession::Key(const std::string& key) const {
  return Xdotool({QStringLiteral("key"), QString::fromStdString(key)});
}

bool XSession::FocusAndKey(unsigned long window, const std::string& key) const {
  // With --sync, xdotool waits until the focus has really moved before it sends the key.
  return Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(window),
                  QStringLiteral("key"), QString::fromStdString(key)});
}

void XSession::AskToClose(unsigned long window) const {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(connection_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(connection_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask, XSendEvent delivers the message to the client that created the
  // window, which is where WM_DELETE_WINDOW is handled.
  XSendEvent(connection_, window, False, NoEventMask, &event);
  XSync(connection_, False);
}

bool Greyed(const QImage& area) {
  // A greyed picture keeps its lightness and loses its colour.
  long spread = 0;
  for (int y = 0; y < area.height(); ++y)
    for (int x = 0; x < area.width(); ++x) {
      const QColor c = area.pixelColor(x, y);
      spread += std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()});
    }
  const long pixels = static_cast<long>(area.width()) * area.height();
  // Spread is the average over all pixels of each pixel's largest channel minus its smallest. A
  // 2x1 picture of (200,200,200) and (255,0,0) averages 255/2 = 127, so it is not greyed. An empty
  // picture is never greyed.
  return pixels > 0 && spread / pixels < 24;
}

}  // namespace varlo::testing
