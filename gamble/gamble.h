// The double-up: after a winning spin, or once the feature's win is taken, the
// win may be staked on a card's colour (twice the stake) or its suit (four
// times), again and again, until a wrong guess loses it or the player takes it.
//
// One method per button of the panel. Each decides from the machine's state
// whether it may run and does nothing otherwise: entering needs a win on offer
// (MachineState::gambleoffer) while the machine is idle;
// the guesses and take need the gamble open (MachineState::gambling) and no
// guess still being shown. A guess runs inside its click, up to the end of a
// losing pause. One Gamble lives as long as the machine: it keeps the count
// of cards drawn since start, which places them in the history row.
#pragma once

#include <cstdint>

#include "core/machine.h"
#include "gamble/gamble_panel.h"

namespace varlo {

// How long the losing panel stays up, and the steps in which it waits.
inline constexpr int kLosingPauseMs = 3000;
inline constexpr int kPauseStepMs = 50;

class Gamble {
 public:
  explicit Gamble(Machine& machine) : machine_(machine), s_(machine.state()), panel_(machine.face()) {}

  // DOUBLE UP (doublebutton): stakes the win on offer.
  void Enter();
  // RED (betred) and BLACK (betblack).
  void GuessRed();
  void GuessBlack();
  // The suit buttons suitbet(k): 1 hearts, 2 clubs, 3 diamonds, 4 spades.
  void GuessSuit(int k);
  // TAKE WIN (cancelbet): the stake as it has grown goes to the credit.
  void Take();

  // Whether a right colour or suit guess could still be paid: the grown stake
  // must fit the stake, the credit and Total Won. A guess that could not be
  // paid is not offered; taking the win always is.
  bool ColourOffered() const { return Pays(2); }
  bool SuitOffered() const { return Pays(4); }

  // The card the last guess drew (1..4), 0 before the first.
  int card() const { return card_; }
  // Cards drawn since start, held in 1..10: from the eleventh on it runs 6..10 again.
  int16_t gamblecount() const { return gamblecount_; }

 private:
  struct Guess {
    int multiplier;
    int suit;  // 0 for a colour guess
    bool red;
  };

  bool Pays(int multiplier) const;
  void Turn(const Guess& guess);
  static bool Wins(const Guess& guess, int card);
  static GambleGuess Named(const Guess& guess);
  void RightGuess(const Guess& guess);
  void WrongGuess(const Guess& guess);
  void OfferGuesses();
  void LosingPause();
  void GiveBackTheMachine();

  Machine& machine_;
  const MachineState& s_;
  GamblePanel panel_;
  int16_t card_ = 0;
  int16_t gamblecount_ = 0;
  // A guess is running: its card on show, or its losing pause. Clicks let
  // through meanwhile are dropped.
  bool busy_ = false;
};

}  // namespace varlo
