// What a player does at the machine, each step waiting until the screen shows it done.
#pragma once

#include <functional>

#include "tests/shell/control_places.h"
#include "tests/shell/x_session.h"

namespace varlo::testing {

class Player {
 public:
  // `window` is where the main window's client area starts on the screen; `scale` how much
  // larger than its own layout the desktop draws it.
  Player(const XSession& screen, const ControlPlaces& places, QPoint window, double scale = 1)
      : screen_(screen), places_(places), window_(window), scale_(scale) {}
  // Follows the window wherever it is at each step: a window manager may move it after it shows.
  Player(const XSession& screen, const ControlPlaces& places, unsigned long window)
      : screen_(screen), places_(places), followed_(window), scale_(1) {}

  // Clicks COINS and waits for the credit meter to show the coins.
  bool PutCoinsIn() const;
  bool Click(Control control) const { return screen_.Click(OnScreen(places_.Centre(control))); }
  bool Choose(Widget menuEntry) const { return screen_.Click(OnScreen(places_.MenuEntry(menuEntry))); }
  // Where a control laid out at `place` in the window shows on the screen.
  QPoint OnScreen(QPoint place) const { return Corner() + place * scale_; }
  QRect OnScreen(const QRect& place) const { return QRect(OnScreen(place.topLeft()), place.size() * scale_); }
  // Starts a spin with `press` and waits until the play buttons are lit again.
  bool Spin(const std::function<bool()>& press) const;
  bool SpinWithMouse(int bet) const {
    return Spin([&] { return Click(Play(bet)); });
  }
  bool SpinWithSpaceBar() const {
    return Spin([&] { return screen_.Key("space"); });
  }
  // Whether the play buttons are greyed, as they are while the reels turn.
  bool PlayButtonsGreyed() const;

 private:
  QImage CreditMeter() const;

  const XSession& screen_;
  const ControlPlaces& places_;
  // Where the client area starts now.
  QPoint Corner() const { return followed_ != 0 ? screen_.Geometry(followed_).topLeft() : window_; }

  QPoint window_;
  unsigned long followed_ = 0;
  double scale_;
};

}  // namespace varlo::testing
