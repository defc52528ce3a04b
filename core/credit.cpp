// Credit in and out: the COINS button, quick credit and collect.
#include "core/checked.h"
#include "core/machine.h"

namespace varlo {

namespace {
constexpr int32_t kCoinIn = 15;
constexpr int32_t kQuickCredit = 5000;
constexpr int64_t kQuickCreditLimit = 50000;
}  // namespace

void Machine::CoinIn() {
  // The coin slot is open only between rounds.
  if (phase() != Phase::Idle) return;
  show_.HideCreditNotice();
  CheckedAddBoth(s_.bank, kCoinIn, s_.amountinvested, kCoinIn);
  ShowCredit();
  show_.FocusCabinet();
  show_.FocusLineButton(5);
  Rest(s_);
}

// Quick credit and collect may also come from the menu at a round's event
// points: their money steps then run, but the buttons stay as the round left
// them until it ends. A round of the feature is no such round: the feature
// holds money in play from its trigger until its win is taken.
bool Machine::CreditMayMove() const {
  const Phase now = phase();
  return (now == Phase::Idle || now == Phase::Round) && s_.freespins < 1;
}

void Machine::QuickCredit() {
  show_.Silence();
  if (!CreditMayMove()) return;
  const Phase now = phase();
  if (int64_t{s_.bank} + kQuickCredit > kQuickCreditLimit) {
    show_.CreditLimitReached();
    return;
  }
  // The game whose win was on offer ends as it left the meters, before the credit comes in.
  WithdrawGambleOffer();
  CheckedAddBoth(s_.bank, kQuickCredit, s_.amountinvested, kQuickCredit);
  ShowCredit();
  if (now == Phase::Idle) EnableBetButtons();
  show_.HideCreditNotice();
  // Inside a round the money rests when the round does.
  if (now == Phase::Idle) Rest(s_);
}

// Collect takes out what the credit holds. The win on offer leaves with it, so
// it cannot be gambled afterwards; and a credit below zero is owed to the
// machine, not turned into coins put in.
void Machine::Collect() {
  if (!CreditMayMove()) return;
  const Phase now = phase();
  show_.Play(Sound::Click);
  WithdrawGambleOffer();
  const int32_t out = s_.bank > 0 ? s_.bank : 0;
  if (CheckedSub(s_.amountinvested, out)) s_.bank -= out;
  ShowCredit();
  if (now == Phase::Idle) Rest(s_);
}

void Machine::WithdrawGambleOffer() {
  show_.GambleOffered(false);
  s_.gambleoffer = false;
  // A game whose win can no longer be gambled is over; one still in play ends on its own.
  if (!s_.inround && !s_.gambling && s_.freespins < 1) recorder_.End(s_);
}

}  // namespace varlo
