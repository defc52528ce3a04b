// The tests' way past the machine's commands: a scenario set up directly in the
// state (a long history, a meter at its limit, a feature half played), and the
// steps of a spin run one at a time. Never shipped: the game, the options window
// and the odds program change the machine only by its commands.
#pragma once

#include "core/machine.h"

namespace varlo::testing {

struct MachineDoor {
  static MachineState& State(Machine& machine) { return machine.s_; }
  static DisplayState& Display(Machine& machine) { return machine.display_; }
  static Settled SpinReels(Machine& machine) { return machine.SpinReels(); }
  static void StopReels(Machine& machine) { machine.StopReels(); }
  static Settled SettleSpin(Machine& machine) { return machine.SettleSpin(); }
  // The reels run to the stops the state holds, as a spin shows them.
  static void AnimateReels(Machine& machine) {
    machine.show_.ReelsRun(machine.s_.reelstop, machine.s_.reelspeed, machine.s_.loopsound != 1);
  }
  static Show& ShowOf(Machine& machine) { return machine.show_; }
};

}  // namespace varlo::testing
