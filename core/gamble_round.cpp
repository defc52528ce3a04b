// The double-up's commands: DOUBLE UP, the guesses and TAKE WIN, each refused
// unless the machine's phase allows it, each told to the show as it happens.
#include <optional>

#include "core/cards.h"
#include "core/machine.h"

namespace varlo {

namespace {
// The history row's count runs 1..10, then 6..10 again.
constexpr int16_t kHistoryLength = 10;
constexpr int16_t kHistoryRestart = 6;

bool IsColourGuess(GambleGuess guess) { return guess == GambleGuess::Red || guess == GambleGuess::Black; }

bool Wins(GambleGuess guess, int card) {
  if (IsColourGuess(guess)) return IsRed(card) == (guess == GambleGuess::Red);
  return card == static_cast<int>(guess) - static_cast<int>(GambleGuess::Hearts) + 1;
}
}  // namespace

void Machine::EnterGamble() {
  if (!MayStakeWin()) return;
  show_.GambleOpening();
  // The stake leaves the credit now; the meters show it below.
  StakeWin();
  show_.GambleOpened(s_.atrisk, ColourOffered(), SuitOffered());
  ShowCredit();
  show_.EventPoint();
}

void Machine::Guess(GambleGuess guess) {
  if (guess > GambleGuess::Spades || phase() != Phase::Gambling) return;
  if (!StakePays(IsColourGuess(guess) ? 2 : 4)) return;
  // Until the guess has played out, clicks let through meanwhile are refused.
  s_.guessing = true;
  if (++s_.gamblecount > kHistoryLength) s_.gamblecount = kHistoryRestart;
  s_.gamblecard = static_cast<int16_t>(random_.Draw(kCards));
  show_.CardTurned(s_.atrisk, s_.gamblecount, s_.gamblecard);
  const bool right = Wins(guess, s_.gamblecard);
  SettleGuess(guess, s_.gamblecard, right);
  if (right) {
    show_.GuessWon(guess, s_.atrisk, ColourOffered(), SuitOffered());
  } else {
    WithdrawGambleOffer();
    show_.GuessLost(guess);
    LoseStake();
    ShowCredit();
    show_.GambleClosed(std::nullopt);
  }
  s_.guessing = false;
}

void Machine::TakeGamble() {
  if (phase() != Phase::Gambling) return;
  show_.WinTaken();
  WithdrawGambleOffer();
  // Total Won already holds the stake, counted when it was won: only its growth is new.
  TakeStake();
  show_.StakeReturned();
  ShowCredit();
  show_.GambleClosed(s_.atrisk);
}

}  // namespace varlo
