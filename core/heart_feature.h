// The Heart feature's rules that the odds are worked out from as well as played by.
#pragma once

#include <cstdint>

namespace varlo {

// A feature run is this many spins, the triggering spin the first of them.
inline constexpr int kFreeSpins = 4;

// A trigger stands only while the player's projected return stays at or below this percentage.
inline constexpr int32_t kReturnCap = 87;

// The run of Hearts from reel 1 (2..5) that a paid spin's Heart sum starts
// the feature with; 0 when the Hearts are not on both reels 1 and 2. Asked
// of every spin, so it is here to be read in place.
constexpr int TriggerRun(int heartsum) {
  switch (heartsum) {
    case 51: return 5;
    case 31: return 4;
    case 21: case 41: return 3;
    case 15: case 25: case 35: case 45: return 2;
    default: return 0;
  }
}

// The Hearts a free spin counts: every Heart in view, reels 1 and 2 always
// among them; 0 for a sum without both.
int FreeSpinHearts(int heartsum);

}  // namespace varlo
