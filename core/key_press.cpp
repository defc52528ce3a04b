// The keyboard's one command: the space bar repeats the bet last chosen with a
// play button, and a press that arrives while an earlier one is still being
// handled is turned away.
#include "core/machine.h"

namespace varlo {

void Machine::PressKey(bool space) {
  if (s_.bank < s_.TotalBet()) {
    face_.PlaySound(Sound::sound109, false);
    face_.SetVisible({Widget::SSPanel1}, true);
    face_.SetFocus({Widget::varlo});
    return;
  }
  s_.keycount = static_cast<int16_t>(s_.keycount + 1);
  if (s_.keycount > 1) return;
  if (!space) {
    s_.keycount = 0;
    return;
  }
  const int button = PlayButtonForBet(s_.betperline);
  if (button == 0) return;
  PressPlay(button);
  s_.keycount = 0;
}

}  // namespace varlo
