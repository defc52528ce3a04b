// The law that ties the credit to the other meters, and the invariants of the
// machine's state, as the soak checks them after every action.
#pragma once

#include <cstdint>
#include <string>

#include "core/machine.h"

namespace varlo::testing {

// The conservation law of the meters. Write C = amountinvested - wager + total
// and follow every step that moves a meter:
//
//   coin in, quick credit    bank + x, amountinvested + x                  bank - C unchanged
//   collect                  what the credit holds, x >= 0, leaves:        bank - C unchanged
//                            bank - x, amountinvested - x
//   a paid spin's charge     bank - bet, wager + bet, or nothing when the  bank - C unchanged
//                            credit no longer holds the bet
//   a base-game spin         total + spinwin, then bank + spinwin          bank - C unchanged
//   a withdrawn spin         the charge and total + spinwin taken back     bank - C unchanged
//   a feature spin (the      total + spinwin, featuretotal + spinwin,      bank - C + featuretotal
//     trigger included)      bank untouched                                  unchanged
//   take win                 bank + featuretotal, featuretotal = 0         the same
//   entering the gamble      bank - stake; call S the stake on entering     bank - C + featuretotal + S
//                            while the gamble is open, 0 otherwise           unchanged
//   a right guess            atrisk x 2 or x 4, nothing else               the same
//   taking the gamble win    bank + atrisk, total + atrisk - stake, S = 0  the same
//   a wrong guess            total - stake (the win is lost again), S = 0  the same
//
// From a fresh machine, where every term is 0:
//
//   bank = amountinvested - wager + total - featuretotal - S
//
// after every complete action. Inside a round one step is in flight at the
// event points: the spin's win is in total before it reaches bank (base game)
// or featuretotal (feature), so there the gap is 0 or -spinwin. The law holds
// away from the fields' limits only, where the machine skips a step by design.
class MetersLaw {
 public:
  // The gamble opened; its stake on entering is what it now holds at risk.
  void Entered(const MachineState& s) { stake_ = s.atrisk; }
  // The gamble closed: by taking the win, or by a wrong guess that lost the stake.
  void Taken() { stake_ = 0; }
  void Lost() {
    lost_ += stake_;
    stake_ = 0;
  }

  // bank less what the law says it holds: 0 whenever the law holds.
  int64_t Gap(const MachineState& s) const {
    return int64_t{s.bank} - (int64_t{s.amountinvested} - s.wager + s.total - s.featuretotal - stake_);
  }
  int64_t stake() const { return stake_; }
  // Coins lost in the gamble, for the report.
  int64_t lost() const { return lost_; }

 private:
  int64_t stake_ = 0;
  int64_t lost_ = 0;
};

// The player's own books, kept apart from the machine's coins-put-in meter:
// the coins seen to enter the credit by the coin slot and quick credit, and
// seen to leave it by collect. What is in and not out is in the machine:
//
//   in - out = wager - total + bank + featuretotal + S
//
// after every complete action, with nothing forgiven; inside a round the gap
// is 0 or the spin's win, counted before it is paid, as for the law.
struct Books {
  int64_t in = 0;
  int64_t out = 0;
  int64_t Gap(const MachineState& s, int64_t stake) const {
    return (in - out) - (int64_t{s.wager} - s.total + s.bank + s.featuretotal + stake);
  }
};

// What is wrong with the state, or empty when nothing is. `complete`: between
// actions, where the round has ended; false at an event point inside one.
std::string BrokenInvariant(const MachineState& s, Phase phase, bool complete);

}  // namespace varlo::testing
