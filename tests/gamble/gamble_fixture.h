// A machine with its double-up on a recording face: winning spins and cards
// come from the scripted source, drawn in the order the machine draws them.
#pragma once

#include "core/cards.h"
#include "tests/support/machine_fixture.h"

namespace varlo::testing {

class GambleFixture : public MachineFixture {
 protected:
  // A paid spin that wins 5 coins for each coin a line and stands: 10 at play(2), 50 at play(5).
  // The log then starts after it.
  void WinSpin(int button) {
    random.Stops({1, 1, 10, 9, 10}).Keep(1);
    machine.PressPlay(button);
    face.ClearLog();
    face.sleptMs = 0;
  }

  // The machine as the last free spin leaves it, its win then taken.
  void TakeFeatureWin(int32_t featuretotal, int32_t lastSpinWin) {
    s.freespins = 4;
    s.freespinsplayed = 4;
    s.featuretotal = featuretotal;
    s.spinwin = lastSpinWin;
    machine.TakeWin();
  }

  // A win on offer as the machine keeps it, however it came.
  void Offer(int32_t win) {
    s.spinwin = win;
    s.gambleoffer = true;
  }

  // The next card drawn: 1 hearts, 2 clubs, 3 diamonds, 4 spades.
  void Card(int card) { random.Value(ScriptedRandom::Outcome(card, kCards)); }

  // Between gambles every coin in the credit came in or was won, and was not yet bet.
  int64_t MetersGap() const { return int64_t{s.bank} - (int64_t{s.amountinvested} - s.wager + s.total); }

};

}  // namespace varlo::testing
