// Bringing the machine up on the values it holds, as the game starts.
#include "core/checked.h"
#include "core/machine.h"

namespace varlo {

void Machine::StartUp() {
  show_.PlayerNamed(s_.currentplayer);
  ShowCredit();
  s_.lines = kLines;
  show_.LinesLit(kLines);
  if (s_.reelspeed < 1) s_.reelspeed = 1;
  // No win yet, so nothing to gamble: DOUBLE UP starts dark.
  WithdrawGambleOffer();
  show_.Play(Sound::StartUp);
  show_.FocusPlayButton(1);
}

MachineState Machine::Leaving() const {
  MachineState leaving = s_;
  if (s_.freespins > 0) CheckedAdd(leaving.bank, s_.featuretotal);
  return leaving;
}

}  // namespace varlo
