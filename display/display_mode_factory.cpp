// Chooses how the game switches the display, from the window system Qt runs on.
#include "display/display_mode_factory.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>

#include "display/x_display_mode.h"

// Last: Xlib's macros (None, Bool, Status) would spoil Qt's headers.
#include <X11/Xlib.h>

namespace varlo {

std::unique_ptr<DisplayMode> MakeDisplayMode(const std::string& guardProgram) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return std::make_unique<FixedDisplayMode>();
  // The server Qt talks to, even when it was named some other way than by DISPLAY.
  const char* server = nullptr;
  if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
    if (x11->display() != nullptr) server = DisplayString(x11->display());
  }
  if (std::unique_ptr<DisplayMode> x = OpenXDisplayMode(server, guardProgram)) return x;
  return std::make_unique<FixedDisplayMode>();
}

std::unique_ptr<DisplayMode> MakeDisplayMode() {
  // By the path from the game's own folder that holds both as built and as installed.
  const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/" VARLO_DISPLAY_GUARD_FROM_GAME);
  return MakeDisplayMode(QFile::encodeName(program).toStdString());
}

}  // namespace varlo
