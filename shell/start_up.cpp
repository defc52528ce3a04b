/*
 * Shows the window with the current player in its caption and the credit on the meters, plays
 * every line, sets reel speed and roll, plays a sound and gives Play(1) the focus.
 */
#include "shell/start_up.h"

#include "core/reels.h"
#include "presentation/machine_window.h"

namespace varlo {

void StartUp(MachineWindow& window) {
  Machine& machine = window.machine();
  MachineState& state = machine.state();
  window.move(0, 0);
  window.show();
  window.SetCaption({Widget::varlo}, "Current Player       " + state.currentplayer);
  machine.ShowCredit();
  state.lines = kLines;
  for (int line = 1; line <= kLines; ++line) {
    // Both markers of a line take picture number `line`.
    const Picture lit{PictureList::imglinmarks, static_cast<int16_t>(line)};
    window.SetPicture(Marker(line), lit);
    window.SetPicture(Marker(line + kLines), lit);
  }
  state.reelspeed = 1;
  state.winroll = 1;
  window.PlaySound(Sound::sound102, false);
  window.move(0, 0);
  window.SetFocus(Play(1));
}

}  // namespace varlo
