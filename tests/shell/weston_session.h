// A Wayland desktop of the test's own: Weston on a runtime folder and socket of its own, either
// without any screen (its headless backend) or, for XWayland, as a window of a private Xvfb that
// lends it a keyboard and a mouse, since XWayland with no seat at all dies of the first
// synthetic pointer motion.
#pragma once

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/display/xvfb_server.h"

namespace varlo::testing {

class WestonSession {
 public:
  enum class Kind { Headless, XWayland };

  explicit WestonSession(Kind kind);
  ~WestonSession();
  WestonSession(const WestonSession&) = delete;
  WestonSession& operator=(const WestonSession&) = delete;

  // Why the compositor is not there; empty when it is.
  const std::string& failure() const { return failure_; }
  // The X display XWayland serves (":N"); XWayland kind only.
  const std::string& xDisplay() const { return xDisplay_; }
  // What a Wayland client of this compositor is given.
  std::vector<std::pair<QString, QString>> WaylandClient() const;
  // The whole output as the compositor shows it, from its screenshooter; null if it took none.
  QImage Screenshot() const;
  // What the compositor wrote in its log.
  QString Log() const;

 private:
  bool Start(Kind kind);
  bool WaitForLog(const QString& text, std::string& line) const;

  std::unique_ptr<XvfbServer> parent_;
  QTemporaryDir runtime_;
  QString socket_;
  QProcess weston_;
  std::string failure_;
  std::string xDisplay_;
};

// Whether Qt's Wayland platform (qt6-wayland) is installed beside the one it was built with.
bool WaylandPlatformInstalled();

}  // namespace varlo::testing
