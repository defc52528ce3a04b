// Where a player finds the game's controls on the screen: the window laid out by its own
// class, here offscreen, read back in pixels from the window's top-left corner.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <map>
#include <utility>

#include "core/cabinet.h"

namespace varlo::testing {

class ControlPlaces {
 public:
  ControlPlaces();

  QSize window() const { return window_; }
  QRect Place(Control control) const;
  QPoint Centre(Control control) const { return Place(control).center(); }
  QPoint MenuEntry(Widget entry) const;

  // The small windows hold still in the corner; their buttons are where their tables put them.
  static QPoint ClosePaytable();
  static QPoint CloseOptions();

 private:
  QSize window_;
  std::map<std::pair<Widget, int16_t>, QRect> places_;
  std::map<Widget, QPoint> menu_;
};

}  // namespace varlo::testing
