// Measures the main window as its own class lays it out, so clicks land where a player sees the controls.
#include "tests/shell/control_places.h"

#include <QMenuBar>

#include "core/reels.h"
#include "presentation/main_window.h"
#include "presentation/twips.h"
#include "tests/support/quiet_offscreen.h"

namespace varlo::testing {

namespace {

constexpr Widget kMenu[] = {Widget::mnuexit,  Widget::mnuvarloabout, Widget::mnuzerocredit, Widget::mnuptble,
                            Widget::mnuplayer, Widget::mnuquickcredit, Widget::mnuhistory};

// The buttons, the credit meter and the line markers.
std::vector<Control> PlacedControls() {
  std::vector<Control> controls{{Widget::COINSIN}, {Widget::doublebutton}, {Widget::PANELBANK}};
  for (int k = 1; k <= 5; ++k) controls.push_back(Payline(k)), controls.push_back(Play(k));
  for (int n = 1; n <= 2 * kLines; ++n) controls.push_back(Marker(n));
  return controls;
}

}  // namespace

ControlPlaces::ControlPlaces() {
  QuietOffscreenWarnings();
  MainWindow main;
  main.show();
  window_ = main.size();
  for (const Control control : PlacedControls()) {
    const QWidget* widget = main.Find(control);
    places_[{control.widget, control.index}] = QRect(widget->mapTo(&main, QPoint(0, 0)), widget->size());
  }
  for (const Widget entry : kMenu) {
    const QRect place = main.menuBar()->actionGeometry(main.MenuEntry(entry));
    menu_[entry] = main.menuBar()->mapTo(&main, place.center());
  }
}

QRect ControlPlaces::Place(Control control) const {
  const auto found = places_.find({control.widget, control.index});
  return found == places_.end() ? QRect() : found->second;
}

QPoint ControlPlaces::MenuEntry(Widget entry) const {
  const auto found = menu_.find(entry);
  return found == menu_.end() ? QPoint() : found->second;
}

QPoint ControlPlaces::ClosePaytable() { return TwipsRect(1860, 1080, 1692, 300).center(); }

// "O.K. Close and save changes" sits in the frame that starts 120 twips down.
QPoint ControlPlaces::CloseOptions() { return TwipsRect(5400, 120 + 3720, 2895, 375).center(); }

}  // namespace varlo::testing
