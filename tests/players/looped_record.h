// The records the kill test saves over and over: every field follows from the
// record's number, so a record mixed from two saves shows at once.
#pragma once

#include <array>
#include <string>

#include "core/machine_state.h"

namespace varlo::testing {

inline MachineState LoopedRecord(int32_t n) {
  static constexpr std::array<int16_t, 5> kSpeeds = {1, 2, 4, 8, 10};
  MachineState s;
  s.winroll = static_cast<int16_t>(n % 2);
  s.reelspeed = kSpeeds[static_cast<size_t>(n % 5)];
  s.amountinvested = n;
  s.wager = 2 * n;
  s.total = 3 * n;
  s.bank = n + 7;
  s.games = n;
  // Long enough, and awkward enough, that the file's layout shifts as n grows.
  s.currentplayer = "n=" + std::to_string(n) + ";\"#\\" + std::string(static_cast<size_t>(n % 7), 'x');
  return s;
}

inline bool IsLoopedRecord(const MachineState& s) {
  const MachineState expected = LoopedRecord(s.games);
  return s.games > 0 && s.winroll == expected.winroll && s.reelspeed == expected.reelspeed &&
         s.amountinvested == expected.amountinvested && s.wager == expected.wager && s.total == expected.total &&
         s.bank == expected.bank && s.currentplayer == expected.currentplayer;
}

}  // namespace varlo::testing
