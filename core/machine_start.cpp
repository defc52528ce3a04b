// Bringing the machine up on the values it holds, as the game starts.
#include "core/checked.h"
#include "core/machine.h"

namespace varlo {

void Machine::StartUp() {
  face_.SetCaption({Widget::varlo}, "Current Player       " + s_.currentplayer);
  ShowCredit();
  s_.lines = kLines;
  for (int line = 1; line <= kLines; ++line) {
    const Picture lit{PictureList::imglinmarks, static_cast<int16_t>(line)};
    face_.SetPicture(Marker(line), lit);
    face_.SetPicture(Marker(line + kLines), lit);
  }
  if (s_.reelspeed < 1) s_.reelspeed = 1;
  // No win yet, so nothing to gamble: DOUBLE UP starts dark.
  WithdrawGambleOffer();
  face_.PlaySound(Sound::sound102, false);
  face_.SetFocus(Play(1));
}

MachineState Machine::Leaving() const {
  MachineState leaving = s_;
  if (s_.freespins > 0) CheckedAdd(leaving.bank, s_.featuretotal);
  return leaving;
}

}  // namespace varlo
