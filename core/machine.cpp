// Timer dispatch and the small lookups the machine's steps share.
#include "core/machine.h"

namespace varlo {

int PlayButtonForBet(int betperline) {
  for (int k = 1; k <= 5; ++k)
    if (kBetChoices[static_cast<size_t>(k - 1)] == betperline) return k;
  return 0;
}

void Machine::Tick(Timer timer) {
  // Under a recall the clocks tick on for the face the machine will be given back.
  if (recalling_) return;
  switch (timer) {
    case Timer::Timer1: WinLineTick(); break;
    case Timer::Timer2: HeartFrameTick(); break;
    case Timer::Timer4: WildFrameTick(); break;
    case Timer::Timerrespin: RespinTick(); break;
    case Timer::Timerwincounter: WinCounterTick(); break;
  }
}

}  // namespace varlo
