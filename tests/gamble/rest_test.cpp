// The player's record as the machine comes to rest: what a game killed at any
// moment comes back with. A round in play is never kept until it is over, so a
// game that dies inside it restarts as it stood before the round; a stake at
// risk in the gamble comes back with the player. Every record kept balances
// the books: coins put in less coins taken out = wager - total won + credit.
#include <vector>

#include "tests/gamble/gamble_fixture.h"

namespace varlo::testing {
namespace {

struct Kept {
  int32_t bank, wager, total, games, amountinvested;
  bool operator==(const Kept&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Kept& k) {
  return out << "{bank " << k.bank << ", wager " << k.wager << ", total " << k.total << ", games " << k.games
             << ", in " << k.amountinvested << "}";
}

class Rests : public GambleFixture, public RestListener {
 protected:
  Rests() {
    machine.KeepWith(this);
    // A long history, so the return cap lets a feature stand; the books balance.
    s.bank = 1000;
    s.wager = 10000;
    s.amountinvested = 11000;
  }
  void Rested(const MachineState& kept) override {
    rests.push_back({kept.bank, kept.wager, kept.total, kept.games, kept.amountinvested});
    phases.push_back(machine.phase());
  }
  Kept Last() const { return rests.back(); }
  static int64_t Books(const Kept& k) { return int64_t{k.amountinvested} - (int64_t{k.wager} - k.total + k.bank); }

  void PlayFeatureToItsEnd() {
    while (machine.phase() == Phase::FreeSpins) {
      RollWinCounter();
      face.Fire(machine, Timer::Timerrespin);
    }
  }

  std::vector<Kept> rests;
  std::vector<Phase> phases;
};

TEST_F(Rests, EachSettledMomentIsKeptAndNothingInPlayIs) {
  machine.CoinIn();
  EXPECT_EQ(Last(), (Kept{1015, 10000, 0, 0, 11015})) << "coins in";

  random.Stops({1, 2, 3, 4, 5}).Keep(1);  // a loss
  machine.PressPlay(1);
  EXPECT_EQ(Last(), (Kept{1006, 10009, 0, 1, 11015}));

  WinSpin(1);  // a win of 5, in the credit as the reels stop, still on offer
  EXPECT_EQ(Last(), (Kept{1002, 10018, 5, 2, 11015}));

  // The feature: its trigger and free spins are one round in play, kept only once its win is taken.
  const size_t before = rests.size();
  random.Stops({1, 9, 1, 1, 1}).Stops({1, 1, 1}).Stops({2, 2, 2}).Stops({3, 5, 10});
  random.Stops({1, 1}).Stops({2, 2}).Stops({4, 4});
  machine.PressPlay(1);
  machine.QuickCredit();  // refused: the feature holds money in play
  PlayFeatureToItsEnd();
  ASSERT_EQ(machine.phase(), Phase::FeatureWon);
  EXPECT_EQ(rests.size(), before) << "kept while the feature was in play";
  machine.TakeWin();
  EXPECT_EQ(Last(), (Kept{1002 - 9 + 234, 10027, 5 + 234, 3, 11015}));

  // The gamble: after a right guess the grown stake is the player's; a lost one is gone.
  machine.EnterGamble();
  Card(1);
  machine.Guess(GambleGuess::Red);
  EXPECT_EQ(Last(), (Kept{1227 + 234, 10027, 239 + 234, 3, 11015})) << "right guess";
  Card(2);
  machine.Guess(GambleGuess::Red);
  EXPECT_EQ(Last(), (Kept{1227 - 234, 10027, 239 - 234, 3, 11015})) << "wrong guess";

  machine.Collect();
  EXPECT_EQ(Last(), (Kept{0, 10027, 5, 3, 11015 - 993})) << "collect";

  for (size_t i = 0; i < rests.size(); ++i) {
    EXPECT_EQ(Books(rests[i]), 0) << "rest " << i << ": " << rests[i];
    EXPECT_NE(phases[i], Phase::Round) << "rest " << i;
    EXPECT_NE(phases[i], Phase::FreeSpins) << "rest " << i;
  }
}

// Credit moved from the menu at a round's event point rests with the round, not inside it.
TEST_F(Rests, CreditMovedInsideARoundIsKeptWithTheRound) {
  face.onEvents = [this, done = false]() mutable {
    if (!done) machine.QuickCredit();
    done = true;
  };
  random.Stops({1, 2, 3, 4, 5}).Keep(1);
  machine.PressPlay(1);
  ASSERT_EQ(rests.size(), 1u);
  EXPECT_EQ(Last(), (Kept{1000 - 9 + 5000, 10009, 0, 1, 16000}));
  EXPECT_EQ(Books(Last()), 0);
}

// A stake taken straight back, or a feature's win gambled and taken, is kept as the credit shows it.
TEST_F(Rests, ATakenStakeIsKeptInTheCredit) {
  WinSpin(5);  // 50 on offer
  machine.EnterGamble();
  Card(3);
  machine.Guess(GambleGuess::Diamonds);  // diamonds, four times: 200
  machine.TakeGamble();
  EXPECT_EQ(Last(), (Kept{1000 - 90 + 200, 10090, 200, 1, 11000}));
  EXPECT_EQ(s.bank, Last().bank);
  EXPECT_EQ(Books(Last()), 0);
}

}  // namespace
}  // namespace varlo::testing
