/*
 * Finds once, from ViewAt, the stops at which each reel shows its Heart, and numbers them 1..3. A
 * held state is stored as a base-4 number with one digit per reel: 0 if the reel is not held, or
 * the Heart-stop number, with reel 1 as the lowest digit. HeldIndex and HeldStops turn a state
 * into that number and back using the same table.
 */
#include "tools/odds/stop_choice.h"

#include <stdexcept>

#include "core/reel_view.h"

namespace varlo::odds {

namespace {
using HeartStops = std::array<std::array<int16_t, kHeartStopsPerReel>, kReels>;

HeartStops FindHeartStops() {
  HeartStops found{};
  for (int reel = 1; reel <= kReels; ++reel) {
    size_t n = 0;
    for (int stop = 1; stop <= kStops; ++stop)
      if (ViewAt(reel, stop).heartcell != 0) {
        // More Heart stops than the table holds is an error; fewer leave the remaining entries at
        // 0.
        if (n == kHeartStopsPerReel) throw std::logic_error("a reel shows its Heart at more than three stops");
        found[static_cast<size_t>(reel - 1)][n++] = static_cast<int16_t>(stop);
      }
  }
  return found;
}

const HeartStops& HeartStopTable() {
  // Built on first use and shared by every later call.
  static const HeartStops table = FindHeartStops();
  return table;
}
}  // namespace

StopChoice StopChoice::FullCycle() {
  StopChoice choice;
  for (auto& reel : choice.stops)
    for (int16_t stop = 1; stop <= kStops; ++stop) reel.push_back(stop);
  return choice;
}

uint64_t StopChoice::Combinations() const {
  uint64_t n = 1;
  // The product of the stop counts: a reel with no stops makes it 0.
  for (const auto& reel : stops) n *= reel.size();
  return n;
}

int HeartStopNumber(int reel, int stop) {
  const auto& stops = HeartStopTable()[static_cast<size_t>(reel - 1)];
  for (size_t i = 0; i < stops.size(); ++i)
    if (stops[i] == stop) return static_cast<int>(i) + 1;
  // A stop that does not show the reel's Heart gives 0.
  return 0;
}

int HeldIndex(const Stops& held) {
  int index = 0;
  for (int reel = kReels; reel >= 1; --reel) {
    const int stop = held[static_cast<size_t>(reel - 1)];
    // The loop goes from the last reel to the first, so reel 1 ends up as the lowest digit. Reel 1
    // at its second Heart stop and reel 2 at its third, with the rest not held, gives 2 + 3 × 4 =
    // 14. A held stop without a Heart gives 0, the same as not held.
    index = index * 4 + (stop == 0 ? 0 : HeartStopNumber(reel, stop));
  }
  return index;
}

Stops HeldStops(int index) {
  Stops held{};
  // The digits are read from the lowest up, undoing HeldIndex: 14 gives reel 1 digit 2 and reel 2
  // digit 3.
  for (int reel = 1; reel <= kReels; ++reel, index /= 4) {
    const int number = index % 4;
    held[static_cast<size_t>(reel - 1)] =
        number == 0 ? int16_t{0} : HeartStopTable()[static_cast<size_t>(reel - 1)][static_cast<size_t>(number - 1)];
  }
  return held;
}

}  // namespace varlo::odds
