// The win line display: each paying line in turn, its segments and cells
// blinking against its marker, nine ticks a line.
#include <algorithm>

#include "core/machine.h"

namespace varlo {

namespace {
constexpr int kTicksPerLine = 9;
constexpr int kTickPause = 150;
}  // namespace

void Machine::WinLineTick() {
  const int lines = std::min<int>(s_.lines, kLines);
  auto winlineAt = [&](int position) { return position >= 1 && position <= kLines ? s_.winline[position] : 0; };
  int paying = 0;
  for (int i = 1; i <= lines; ++i)
    if (s_.winline[i] > 0) ++paying;
  if (paying == 0) {
    show_.Clock(Timer::Timer1, false);
    return;
  }
  auto& d = display_;
  ++d.showticks;
  ++d.blinkphase;
  for (;;) {
    if (d.showline > lines) {
      d.showline = 1;
      d.showticks = 1;
    }
    if (winlineAt(d.showline) == 0 || d.showticks > kTicksPerLine) {
      ++d.showline;
      d.showticks = 1;
      continue;
    }
    break;
  }
  if (d.blinkphase > 1) d.blinkphase = 0;
  if (d.showticks == kTicksPerLine) d.blinkphase = 0;

  const int line = s_.winline[d.showline];
  const bool lit = d.blinkphase == 1;
  show_.WinLineFrame(line, s_.wincount[d.showline], s_.wildcell, lit);
  show_.EventPoint();
  show_.Pause(kTickPause);
}

}  // namespace varlo
