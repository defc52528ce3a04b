// The screen's size for the game's window, at the scale the desktop draws it.
#include "shell/screen_fit.h"

#include <QWidget>
#include <algorithm>
#include <cmath>

#include "display/display_mode.h"

namespace varlo {

void SwitchScreenFor(DisplayMode& display, const QWidget& main, int width, int height) {
  const double scale = main.devicePixelRatioF();
  if (qFuzzyCompare(scale, 1.0)) return display.SetDisplayMode(width, height);
  // Before the window manager has framed the window its frame is the window itself; the size
  // asked for leaves room for a title bar then.
  const QSize frame = main.frameGeometry().size();
  const auto atScale = [scale](int pixels) { return static_cast<int>(std::ceil(pixels * scale - 1e-6)); };
  display.FitDisplayMode(atScale(std::max(width, frame.width())), atScale(std::max(height, frame.height())));
}

}  // namespace varlo
