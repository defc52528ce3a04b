// The screen's logical pixels per inch, as Qt lays windows out.
#include "display/screen_dpi.h"

#include <QGuiApplication>
#include <QScreen>

namespace varlo {

int32_t ScreenDpi() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return 0;
  return static_cast<int32_t>(qRound(screen->logicalDotsPerInchX()));
}

bool IsScreenFontSmall(int32_t& screendpi) {
  screendpi = ScreenDpi();
  return screendpi == 96;
}

}  // namespace varlo
