// Which stops each reel may take when the cycle is counted, and the held
// states of the Heart feature as a dense index.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/reels.h"

namespace varlo::odds {

using Stops = std::array<int16_t, kReels>;

// All 22 stops of every reel for the machine's true odds; fewer for a check by hand.
struct StopChoice {
  std::array<std::vector<int16_t>, kReels> stops;

  static StopChoice FullCycle();
  uint64_t Combinations() const;
  const std::vector<int16_t>& operator[](int reel) const { return stops[static_cast<size_t>(reel - 1)]; }
};

// A held state: each reel either not held (0) or held at one of the stops
// that show its Heart. Every reel shows its Heart at three stops, so a state
// is one of four per reel.
inline constexpr int kHeartStopsPerReel = 3;
inline constexpr int kHeldStates = 1 << (2 * kReels);

// 1..3 for the stops at which the reel shows a Heart, in stop order; 0 for the others.
int HeartStopNumber(int reel, int stop);
int HeldIndex(const Stops& held);
Stops HeldStops(int index);

}  // namespace varlo::odds
