// Starts Weston with its own socket and runtime folder, so tests never meet a compositor of the
// machine's own desktop or of another test.
#include "tests/shell/weston_session.h"

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include "tests/shell/x_session.h"

namespace varlo::testing {

namespace {

// Returns the program's full path as found on PATH, or an empty string when there is none; callers
// treat an empty result as "not installed".
QString Found(const char* program) { return QStandardPaths::findExecutable(QString::fromLatin1(program)); }

}  // namespace

bool WaylandPlatformInstalled() {
  // Any one library in Qt's platforms plugin folder that matches the Wayland pattern is enough; an
  // empty or missing folder gives false.
  const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"));
  return !platforms.entryList({QStringLiteral("libqwayland-*.so")}, QDir::Files).isEmpty();
}

// The socket is named after the process id (for example "varlo-test-4242"). When Start fails, a
// Weston it left half started is killed and waited for, and the end of its log is added to the
// reason.
WestonSession::WestonSession(Kind kind) : socket_(QStringLiteral("varlo-test-%1").arg(getpid())) {
  if (!Start(kind)) {
    if (weston_.state() != QProcess::NotRunning) {
      weston_.kill();
      weston_.waitForFinished();
    }
    // Only the last 2000 characters of the log are kept, which keeps the failure message short
    // while holding the log's end.
    failure_ += "\nWeston's log:\n" + Log().right(2000).toStdString();
  }
}

WestonSession::~WestonSession() {
  // Terminate sends SIGTERM and waits up to ten seconds before the forced kill.
  if (weston_.state() == QProcess::NotRunning) return;
  // Weston takes its shell, its keyboard and XWayland down with it.
  weston_.terminate();
  if (!weston_.waitForFinished(10000)) {
    weston_.kill();
    weston_.waitForFinished();
  }
}

bool WestonSession::Start(Kind kind) {
  // The comma operator stores the reason in failure_ and then yields false, a form each early
  // return in Start uses.
  if (Found("weston").isEmpty()) return failure_ = "weston is not installed", false;
  // The QTemporaryDir is created with the object; it is invalid when the folder could not be made.
  if (!runtime_.isValid()) return failure_ = "no runtime folder for Weston", false;
  QStringList arguments{QStringLiteral("--socket=") + socket_, QStringLiteral("--idle-time=0"), QStringLiteral("--no-config"),
                        QStringLiteral("--use-pixman"), QStringLiteral("--width=1280"), QStringLiteral("--height=1024"),
                        // Lets the screenshooter take the output.
                        QStringLiteral("--debug"), QStringLiteral("--log=") + runtime_.filePath(QStringLiteral("weston.log"))};
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // The inherited display variables are dropped so Weston never connects to the desktop's own
  // compositor or X server; the X11 kind puts back a DISPLAY of its private Xvfb.
  for (const char* name : {"WAYLAND_DISPLAY", "WAYLAND_SOCKET", "DISPLAY"}) environment.remove(QString::fromLatin1(name));
  // Weston makes its socket inside XDG_RUNTIME_DIR, which is why the socket check below looks in
  // runtime_.
  environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
  if (kind == Kind::Headless) {
    arguments << QStringLiteral("--backend=headless-backend.so");
  } else {
    if (Found("Xwayland").isEmpty()) return failure_ = "Xwayland is not installed", false;
    parent_ = std::make_unique<XvfbServer>("1600x1200x24");
    if (parent_->name().empty()) return failure_ = "the Xvfb that gives Weston its seat did not start", false;
    environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(parent_->name()));
    arguments << QStringLiteral("--backend=x11-backend.so") << QStringLiteral("--xwayland");
  }
  weston_.setProcessEnvironment(environment);
  weston_.setProcessChannelMode(QProcess::MergedChannels);
  // The console output is thrown away; what Weston reports goes to weston.log through --log, which
  // Log reads back.
  weston_.setStandardOutputFile(QProcess::nullDevice());
  // A test that dies must not leave its compositor running.
  weston_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
  weston_.start(Found("weston"), arguments);
  if (!weston_.waitForStarted(10000)) return failure_ = "weston could not be started", false;
  const QString socket = runtime_.filePath(socket_);
  // The wait also ends when Weston exits, and the second check then tells a dead Weston apart from
  // one that made its socket.
  if (!WaitFor([&] { return QFile::exists(socket) || weston_.state() == QProcess::NotRunning; }, 20s) ||
      !QFile::exists(socket))
    return failure_ = "Weston did not open its socket", false;
  if (kind == Kind::XWayland) {
    std::string line;
    if (!WaitForLog(QStringLiteral("xserver listening on display"), line))
      return failure_ = "Weston did not start its X server", false;
    // Everything from the last colon to the end of the line is kept: "xserver listening on display
    // :1" gives ":1".
    xDisplay_ = line.substr(line.rfind(':'));
  }
  return true;
}

bool WestonSession::WaitForLog(const QString& text, std::string& line) const {
  return WaitFor(
      [&] {
        // The whole log is read again on each poll, every 50 ms for up to 20 seconds.
        const QString log = Log();
        const qsizetype at = log.indexOf(text);
        if (at < 0) return false;
        // When no newline follows the match, indexOf gives -1, the length is negative, and mid
        // returns the rest of the log.
        line = log.mid(at, log.indexOf(QLatin1Char('\n'), at) - at).trimmed().toStdString();
        return true;
      },
      20s);
}

QString WestonSession::Log() const {
  QFile log(runtime_.filePath(QStringLiteral("weston.log")));
  // Empty while Weston has not yet created its log, or when it cannot be read.
  return log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll()) : QString();
}

std::vector<std::pair<QString, QString>> WestonSession::WaylandClient() const {
  return {{QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path()},
          {QStringLiteral("WAYLAND_DISPLAY"), socket_},
          {QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland")}};
}

QImage WestonSession::Screenshot() const {
  QTemporaryDir folder;
  QProcess shooter;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const auto& [name, value] : WaylandClient()) environment.insert(name, value);
  shooter.setProcessEnvironment(environment);
  shooter.setWorkingDirectory(folder.path());
  // The screenshooter runs as a Wayland client of this compositor and writes its PNG into the
  // working directory, the temporary folder.
  shooter.start(Found("weston-screenshooter"), {});
  if (!shooter.waitForFinished(20000)) {
    shooter.kill();
    shooter.waitForFinished();
    // A screenshooter that takes over 20 seconds is killed, and the result is a null image.
    return {};
  }
  const QStringList shots = QDir(folder.path()).entryList({QStringLiteral("*.png")}, QDir::Files);
  // QImage loads the file at once, before the temporary folder is removed as the function returns.
  return shots.isEmpty() ? QImage() : QImage(folder.filePath(shots.first()));
}

}  // namespace varlo::testing
