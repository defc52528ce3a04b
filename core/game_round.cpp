// One game round: the line buttons, and a play button's press from the bet
// choice to the moment the machine is ready for the next press.
#include "core/machine.h"

namespace varlo {

Phase Machine::phase() const {
  if (recalling_) return Phase::Recall;
  if (s_.gambling) return s_.guessing ? Phase::Guessing : Phase::Gambling;
  if (s_.inround) return Phase::Round;
  if (s_.freespins > 0) return s_.freespinsplayed < s_.freespins ? Phase::FreeSpins : Phase::FeatureWon;
  if (s_.menuwindows > 0) return Phase::Menu;
  return Phase::Idle;
}

void Machine::PressPayline(int k) {
  if (k < 1 || k > 5 || phase() != Phase::Idle) return;
  s_.lines = kLineChoices[static_cast<size_t>(k - 1)];
  show_.LinesLit(s_.lines);
  show_.CellCoversHidden();
}

void Machine::PressPlay(int k) {
  if (k < 1 || k > 5 || phase() != Phase::Idle) return;
  PlayRound(k);
}

void Machine::PlayRound(int k) {
  const bool paid = s_.freespins < 1;
  if (paid) {
    s_.loopsound = 0;
    show_.PaidSpinPressed();
    s_.featurewin = 0;
    s_.atrisk = 0;
    s_.featuretotal = 0;
    s_.rolled = 0;
  }
  if (s_.freespinsplayed >= s_.freespins) {
    s_.betperline = kBetChoices[static_cast<size_t>(k - 1)];
    // A machine without lines chosen would spin for nothing.
    if (s_.TotalBet() > s_.bank || s_.TotalBet() < 1) {
      show_.ShortOfCredit();
      show_.CoinsButton(true);
      return;
    }
  }
  if (paid && recorder_.listening()) recorder_.Begin(s_);
  show_.RoundBegins(s_.freespins < 1);
  for (int i = 1; i <= 5; ++i) s_.heartcell[i] = 0;
  s_.wincount.Fill(0);
  s_.inround = true;
  const Settled settled = SpinReels();
  if (settled == Settled::Refused)
    recorder_.Drop();
  else
    recorder_.AddSpin(outcome_);
  s_.keycount = 0;
  show_.EventPoint();
  s_.inround = false;
  EnableBetButtons();
  if (settled == Settled::Refused) show_.ShortOfCredit();
  // A paid spin with no win to gamble and no feature is a whole game.
  if (paid && s_.freespins < 1 && !s_.gambleoffer) recorder_.End(s_);
  // Its money is settled unless it started the feature, which keeps the round in play until its win is taken.
  if (s_.freespins < 1) Rest(s_);
}

void Machine::EnableBetButtons() { show_.BetButtonsOn(); }

Settled Machine::SpinReels() {
  // A withdrawn spin is replaced by a fresh one from reel 1; the last allowed
  // replacement stands whatever it holds.
  Settled settled = Settled::Withdrawn;
  for (int replacement = 0; settled == Settled::Withdrawn; ++replacement) {
    StopReels();
    lastReplacement_ = replacement >= kMaxReplacements;
    settled = SettleSpin();
  }
  lastReplacement_ = false;
  return settled;
}

}  // namespace varlo
