/*
 * Runs the double-up's buttons against the machine. Enter stakes the offered win and opens the
 * panel. Each guess then goes through Turn, which draws a card, files it in the history row,
 * settles it with the machine and branches to RightGuess or WrongGuess. A right guess offers again
 * only the guesses the grown stake could still pay. A wrong one, like Take, ends by giving the
 * paylines, play buttons and coin button back; busy_ keeps clicks let through mid-guess from
 * starting another.
 */
#include "gamble/gamble.h"


#include "gamble/cards.h"

namespace varlo {

namespace {
// The count runs 1..10 and then cycles through 6..10, so from the sixth card on it always names
// the row's second half: the eleventh card becomes 6 and lands in slot 1 after the row closes up.
constexpr int16_t kHistoryLength = 10;
constexpr int16_t kHistoryRestart = 6;

// Suits 2 and 3 have sounds of their own; every other suit shares the colour win's sound.
Sound RightSound(int suit) {
  switch (suit) {
    case 2: return Sound::sound102;
    case 3: return Sound::sound111;
    default: return Sound::sound101;
  }
}
}  // namespace

void Gamble::Enter() {
  if (!machine_.MayStakeWin()) return;
  Cabinet& face = machine_.face();
  face.PlaySound(Sound::sound106, false);
  panel_.Prepare();
  for (int n = 1; n <= kCells; ++n) face.SetVisible(Flasher(n), false);
  for (Timer timer : {Timer::Timer1, Timer::Timer2, Timer::Timer4, Timer::Timerwincounter}) face.SetTimer(timer, false);

  // The stake leaves the credit now; the meters show it below.
  machine_.StakeWin();
  face.SetEnabled({Widget::COINSIN}, false);
  OfferGuesses();
  // The last gamble's banner goes before the panel shows, so that it never shows with it.
  face.SetVisible({Widget::gamblewin}, false);
  face.SetVisible({Widget::gamblelose}, false);
  face.SetVisible({Widget::pandouble}, true);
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

bool Gamble::Pays(int multiplier) const { return machine_.StakePays(multiplier); }

GambleGuess Gamble::Named(const Guess& guess) {
  // Suit k names the k-th value counted from Hearts: suit 3 is Hearts plus 2.
  if (guess.suit != 0) return static_cast<GambleGuess>(static_cast<int>(GambleGuess::Hearts) + guess.suit - 1);
  return guess.red ? GambleGuess::Red : GambleGuess::Black;
}

bool Gamble::Wins(const Guess& guess, int card) {
  return guess.suit != 0 ? card == guess.suit : IsRed(card) == guess.red;
}

void Gamble::Turn(const Guess& guess) {
  // Refused when the gamble is closed, a guess is still on show, or the machine could not pay this
  // multiplier.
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
  // Clicks let through here find busy_ set and are dropped by the check above.
  face.LetEventsThrough();
  const bool right = Wins(guess, card_);
  // The machine settles the stake first, so RightGuess shows s_.atrisk as SettleGuess left it.
  machine_.SettleGuess(Named(guess), card_, right);
  if (right)
    RightGuess(guess);
  else
    WrongGuess(guess);
  // Cleared only after WrongGuess returns, so its whole losing pause counts as busy.
  busy_ = false;
}

void Gamble::RightGuess(const Guess& guess) {
  machine_.face().PlaySound(guess.suit != 0 ? RightSound(guess.suit) : Sound::sound101, false);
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
  // The pause comes before the stake is lost and the machine given back, so the losing panel stays
  // up with nothing playable.
  LosingPause();
  face.SetVisible({Widget::pandouble}, false);
  machine_.LoseStake();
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
  // Total Won already holds the stake, counted when it was won: only its growth is new.
  machine_.TakeStake();
  face.PlaySound(Sound::sound102, false);
  machine_.ShowCredit();
  panel_.ShowWin(s_.atrisk);
  GiveBackTheMachine();
}

// Cancel (take the win) is always enabled, while colour and suit buttons follow whether their
// payout would fit.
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
  // With 3000 ms in 50 ms steps, this is 60 sleeps, each followed by a pass of pending events.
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
