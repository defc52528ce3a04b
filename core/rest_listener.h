// Who keeps the player's record while the machine plays.
//
// The machine tells it each time it comes to rest with nothing in play: a paid
// spin settled with no feature running, the feature's win taken, credit put in
// or taken out between rounds, each guess of the gamble settled and the gamble
// closed. It hands over the record as the player would leave with it at that
// moment: a stake at risk in the gamble goes home with the player, as every
// ending gives it back. A round in play (a paid spin and the feature it
// started) is never told until it is over, so a game that dies inside it comes
// back as it stood before the round: neither its bet nor its win happened.
#pragma once

#include "core/machine_state.h"

namespace varlo {

class RestListener {
 public:
  virtual ~RestListener() = default;
  virtual void Rested(const MachineState& kept) = 0;
};

}  // namespace varlo
