// The Heart and Wild cells' frame animations, drawn into the cell covers.
#include "core/machine.h"

namespace varlo {

namespace {
constexpr int16_t kHeartFrames = 14;
constexpr int16_t kWildFrames = 6;
}  // namespace

// Advances the shared Heart frame once per tick and redraws each reel's Heart cell. After frame 14
// is drawn the counter resets, so frames run 1 to 14.
void Machine::HeartFrameTick() {
  ++display_.heartframe;
  for (int reel = 1; reel <= kReels; ++reel) {
    const int cell = s_.heartcell[reel];
    // Skips a reel with no Heart cell (below 1) or whose stored cell lies on another reel.
    if (cell < 1 || CellReel(cell) != reel) continue;
    show_.HeartFrame(cell, display_.heartframe);
  }
  if (display_.heartframe == kHeartFrames) display_.heartframe = 0;
}

void Machine::WildFrameTick() {
  ++display_.wildframe;
  for (int reel = 1; reel <= kReels; ++reel) {
    const int cell = s_.wildcell[reel];
    if (cell < 1 || CellReel(cell) != reel) continue;
    show_.WildFrame(cell, display_.wildframe);
  }
  // The Wild frames run 1 to 6; the >= test also wraps a counter already past 6.
  if (display_.wildframe >= kWildFrames) display_.wildframe = 0;
}

}  // namespace varlo
