// The double-up's money: the stake out of the credit, grown by right guesses,
// lost or taken back, each step booked in the game's record.
#include <limits>

#include "core/checked.h"
#include "core/machine.h"

namespace varlo {

namespace {

// The stake back into the credit as the gamble closes: Total Won already holds
// the win that was staked, counted when it was made, so only its growth is new.
void TakeInto(MachineState& s) { CheckedAddBoth(s.bank, s.atrisk, s.total, int64_t{s.atrisk} - s.stake); }

// The stake lost: the win counted into Total Won when it was made is lost again.
void LoseFrom(MachineState& s) { CheckedSub(s.total, s.stake); }

}  // namespace

bool Machine::StakePays(int multiplier) const {
  constexpr int64_t kLargest = std::numeric_limits<int32_t>::max();
  const int64_t grown = int64_t{s_.atrisk} * multiplier;
  return grown <= kLargest && int64_t{s_.bank} + grown <= kLargest && int64_t{s_.total} + grown - s_.stake <= kLargest;
}

bool Machine::MayStakeWin() const {
  const int32_t stake = s_.featurewin > 0 ? s_.featurewin : s_.spinwin;
  // Only a win still on offer, between rounds, and still in the credit.
  return phase() == Phase::Idle && s_.gambleoffer && s_.bank >= stake;
}

void Machine::StakeWin() {
  const int32_t stake = s_.featurewin > 0 ? s_.featurewin : s_.spinwin;
  s_.gambling = true;
  WithdrawGambleOffer();
  s_.atrisk = stake;
  s_.stake = stake;
  s_.featurewin = 0;
  // The stake leaves the credit now, so that what a guess could pay is
  // measured against the credit it would be paid into.
  s_.bank -= stake;
  recorder_.Staked(stake);
}

void Machine::SettleGuess(GambleGuess guess, int card, bool right) {
  const int multiplier = guess == GambleGuess::Red || guess == GambleGuess::Black ? 2 : 4;
  const int32_t before = s_.atrisk;
  if (right) s_.atrisk *= multiplier;
  recorder_.Guessed(guess, card, right, before, right ? s_.atrisk : 0);
  // The guess is settled: a game that dies now keeps what it made.
  MachineState kept = s_;
  if (right) TakeInto(kept);
  else LoseFrom(kept);
  Rest(kept);
}

void Machine::LoseStake() {
  LoseFrom(s_);
  s_.gambling = false;
  recorder_.GambleEnded(GambleEnd::Lost);
  recorder_.End(s_);
  Rest(s_);
}

void Machine::TakeStake() {
  s_.gambling = false;
  // Within range: only guesses the meters could pay were settled.
  TakeInto(s_);
  recorder_.GambleEnded(GambleEnd::Taken);
  recorder_.End(s_);
  Rest(s_);
}

}  // namespace varlo
