#include "gamble/gamble.h"

#include <limits>

#include "core/checked.h"
#include "gamble/cards.h"

namespace varlo {

namespace {
constexpr int16_t kHistoryLength = 10;
constexpr int16_t kHistoryRestart = 6;

Sound RightSound(int suit) {
  switch (suit) {
    case 2: return Sound::sound102;
    case 3: return Sound::sound111;
    default: return Sound::sound101;
  }
}
}  // namespace

void Gamble::Enter() {
  const int32_t stake = s_.featurewin > 0 ? s_.featurewin : s_.spinwin;
  // Only a win still on offer, between rounds, and still in the credit.
  if (machine_.phase() != Phase::Idle || !s_.gambleoffer || s_.bank < stake) return;
  Cabinet& face = machine_.face();
  s_.gambling = true;
  face.PlaySound(Sound::sound106, false);
  panel_.Prepare();
  for (int n = 1; n <= kCells; ++n) face.SetVisible(Flasher(n), false);
  for (Timer timer : {Timer::Timer1, Timer::Timer2, Timer::Timer4, Timer::Timerwincounter}) face.SetTimer(timer, false);

  machine_.WithdrawGambleOffer();
  face.SetEnabled({Widget::COINSIN}, false);
  s_.atrisk = stake;
  stake_ = stake;
  s_.featurewin = 0;
  // The stake leaves the credit now, so that what a guess could pay is
  // measured against the credit it would be paid into; the meters show it below.
  CheckedSub(s_.bank, s_.atrisk);
  OfferGuesses();
  face.SetVisible({Widget::pandouble}, true);
  face.SetVisible({Widget::gamblewin}, false);
  face.SetVisible({Widget::gamblelose}, false);
  for (int i = 1; i <= 5; ++i) face.SetEnabled(Payline(i), false);
  for (int i = 1; i <= 5; ++i) face.SetEnabled(Play(i), false);

  panel_.ShowWin(s_.atrisk);
  panel_.ShowStake(s_.atrisk);
  panel_.ShowPossibleWins(s_.atrisk, ColourOffered(), SuitOffered());
  machine_.ShowCredit();
  face.LetEventsThrough();
}

void Gamble::GuessRed() { Turn({2, 0, true}); }
void Gamble::GuessBlack() { Turn({2, 0, false}); }
void Gamble::GuessSuit(int k) {
  if (k >= 1 && k <= kCards) Turn({4, k, false});
}

bool Gamble::Pays(int multiplier) const {
  constexpr int64_t kLargest = std::numeric_limits<int32_t>::max();
  // Taking pays the stake into the credit and its growth into Total Won.
  const int64_t grown = int64_t{s_.atrisk} * multiplier;
  return grown <= kLargest && int64_t{s_.bank} + grown <= kLargest &&
         int64_t{s_.total} + grown - stake_ <= kLargest;
}

bool Gamble::Wins(const Guess& guess, int card) {
  return guess.suit != 0 ? card == guess.suit : IsRed(card) == guess.red;
}

void Gamble::Turn(const Guess& guess) {
  if (machine_.phase() != Phase::Gambling || busy_ || !Pays(guess.multiplier)) return;
  busy_ = true;
  Cabinet& face = machine_.face();
  face.PlaySound(Sound::sound106, false);
  face.SetVisible({Widget::gamblewin}, false);
  if (++gamblecount_ > kHistoryLength) gamblecount_ = kHistoryRestart;
  panel_.ShowStake(s_.atrisk);
  card_ = static_cast<int16_t>(machine_.random().Draw(kCards));
  panel_.AddToHistory(gamblecount_, card_);
  panel_.TurnCardUp(card_);
  face.LetEventsThrough();
  if (Wins(guess, card_))
    RightGuess(guess);
  else
    WrongGuess(guess);
  busy_ = false;
}

void Gamble::RightGuess(const Guess& guess) {
  machine_.face().PlaySound(guess.suit != 0 ? RightSound(guess.suit) : Sound::sound101, false);
  s_.atrisk *= guess.multiplier;  // within range: Turn takes only a guess that Pays
  OfferGuesses();
  panel_.ShowStake(s_.atrisk);
  panel_.ShowPossibleWins(s_.atrisk, ColourOffered(), SuitOffered());
  panel_.SlideInBanner(Widget::gamblewin);
}

void Gamble::WrongGuess(const Guess& guess) {
  Cabinet& face = machine_.face();
  machine_.WithdrawGambleOffer();
  face.PlaySound(guess.suit != 0 ? Sound::sound109 : Sound::sound110, false);
  panel_.SlideInBanner(Widget::gamblelose);
  panel_.ShowLoss();
  for (Widget button : {Widget::betred, Widget::betblack, Widget::cancelbet}) face.SetEnabled({button}, false);
  LosingPause();
  face.SetVisible({Widget::pandouble}, false);
  // The win counted into Total Won when it was made is lost again, as the
  // gamble closes: its growth is minus the stake, as taking counts its growth.
  CheckedSub(s_.total, stake_);
  s_.gambling = false;
  machine_.ShowCredit();
  face.SetCaption({Widget::LABWIN}, "No Win");
  face.SetCaption({Widget::Lblwin}, " ");
  GiveBackTheMachine();
}

void Gamble::Take() {
  if (machine_.phase() != Phase::Gambling || busy_) return;
  Cabinet& face = machine_.face();
  face.SetVisible({Widget::pandouble}, false);
  machine_.WithdrawGambleOffer();
  s_.gambling = false;
  CheckedAdd(s_.bank, s_.atrisk);
  // Total Won already holds the stake, counted when it was won: only its growth is new.
  CheckedAdd(s_.total, int64_t{s_.atrisk} - stake_);
  face.PlaySound(Sound::sound102, false);
  machine_.ShowCredit();
  panel_.ShowWin(s_.atrisk);
  GiveBackTheMachine();
}

void Gamble::OfferGuesses() {
  Cabinet& face = machine_.face();
  const bool colour = ColourOffered();
  const bool suit = SuitOffered();
  face.SetEnabled({Widget::betred}, colour);
  face.SetEnabled({Widget::betblack}, colour);
  face.SetEnabled({Widget::cancelbet}, true);
  for (int k = 1; k <= kCards; ++k) face.SetEnabled({Widget::suitbet, static_cast<int16_t>(k)}, suit);
}

void Gamble::LosingPause() {
  // The gamble stays open through the pause, so whatever the player clicks
  // meanwhile reaches a machine that refuses it, and nothing is left queued
  // to run once the panel has gone.
  Cabinet& face = machine_.face();
  face.LetEventsThrough();
  for (int waited = 0; waited < kLosingPauseMs; waited += kPauseStepMs) {
    face.Sleep(kPauseStepMs);
    face.LetEventsThrough();
  }
}

void Gamble::GiveBackTheMachine() {
  Cabinet& face = machine_.face();
  for (int i = 1; i <= 5; ++i) face.SetEnabled(Payline(i), true);
  for (int i = 1; i <= 5; ++i) face.SetEnabled(Play(i), true);
  face.SetEnabled({Widget::COINSIN}, true);
  face.SetFocus({Widget::varlo});
}

}  // namespace varlo
