// A player's steps, each confirmed by what the screen shows rather than by time.
#include "tests/shell/player.h"

namespace varlo::testing {

QImage Player::CreditMeter() const {
  // The coin meter grows to the right from its place as the number lengthens.
  const QRect meter = places_.Place({Widget::PANELBANK});
  return screen_.Grab(OnScreen(QRect(meter.topLeft(), QSize(120, meter.height()))));
}

bool Player::PutCoinsIn() const {
  const QImage before = CreditMeter();
  return Click({Widget::COINSIN}) && WaitFor([&] { return CreditMeter() != before; }, 30s);
}

bool Player::PlayButtonsGreyed() const {
  return Greyed(screen_.Grab(OnScreen(places_.Place(Play(1)))));
}

bool Player::Spin(const std::function<bool()>& press) const {
  // A spin greys the buttons before its reels move and lights them when its round is done.
  return press() && WaitFor([&] { return PlayButtonsGreyed(); }, 30s) &&
         WaitFor([&] { return !PlayButtonsGreyed(); }, 60s);
}

}  // namespace varlo::testing
