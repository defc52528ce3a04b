// The books: what the player handed in less what the player took out must be
// what the meters say the machine holds, with no debt forgiven, whatever the
// menu's collect does at whichever point of a round or a gamble.
#include <functional>

#include "tests/gamble/gamble_fixture.h"

namespace varlo::testing {
namespace {

struct BooksCase {
  const char* name;
  int32_t credit;  // handed in before the scenario, as coins
  std::function<void(class Books&)> play;
  int32_t games;   // paid spins that stood
  int32_t bank;    // the credit at the end
};

class Books : public GambleFixture, public ::testing::WithParamInterface<BooksCase> {
 public:
  // The scenarios in the table play the fixture's machine, face and source.
  using GambleFixture::Card;
  using GambleFixture::face;
  using GambleFixture::machine;
  using GambleFixture::random;
  using GambleFixture::s;

  // The menu's collect; what left the credit is what the player took home.
  void Collect() {
    const int32_t before = s.bank;
    machine.Collect();
    out += int64_t{before} - s.bank;
  }
  // Collects at the pause-th event point of whatever runs next (1 the first).
  void CollectAt(int pause) {
    face.onEvents = [this, pause, seen = 0]() mutable {
      if (++seen == pause) Collect();
    };
  }
  // Collects at every event point once the spin's win has reached the credit.
  void CollectOnceWinIsPaid() {
    face.onEvents = [this] {
      if (s.spinwin > 0 && s.bank > 0) Collect();
    };
  }

  // The player's books against the meters: in - out = wager - total + bank + featuretotal + stake at risk.
  int64_t Gap() const {
    const int64_t atRisk = s.gambling ? s.atrisk : 0;
    return (in - out) - (int64_t{s.wager} - s.total + s.bank + s.featuretotal + atRisk);
  }

  int64_t in = 0;
  int64_t out = 0;
};

TEST_P(Books, BalanceWithNoDebtForgiven) {
  const BooksCase& row = GetParam();
  s.bank = row.credit;
  s.amountinvested = row.credit;
  in = row.credit;
  row.play(*this);
  face.onEvents = nullptr;
  // Whatever is left is collected: a credit below zero stays owed.
  Collect();
  EXPECT_EQ(s.games, row.games);
  EXPECT_EQ(s.bank, row.bank);
  EXPECT_EQ(machine.phase(), Phase::Idle);
  EXPECT_EQ(Gap(), 0) << "in " << in << " out " << out << " wager " << s.wager << " total " << s.total;
  // The machine's own book of coins put in agrees with the player's.
  EXPECT_EQ(s.amountinvested, in - out);
}

// Stops that lose and stops that win 5 a coin a line on nine lines; a winning
// spin's keep draw comes after its charge, so a refused spin never draws it.
const auto kLosing = [](ScriptedRandom& r) { r.Stops({1, 2, 3, 4, 5}); };
const auto kWinning = [](ScriptedRandom& r) { r.Stops({1, 1, 10, 9, 10}); };

INSTANTIATE_TEST_SUITE_P(
    Scenarios, Books,
    ::testing::Values(
        // Nine lines at 3 a line with 27 in the credit; collect comes at the
        // spin's first event point, before its charge: the spin is refused.
        BooksCase{"CollectBeforeTheChargeOfALosingSpin", 27,
                  [](Books& b) {
                    kLosing(b.random);
                    b.CollectAt(1);
                    b.machine.PressPlay(3);
                    EXPECT_EQ(b.face.sounds.back(), "sound109");
                    EXPECT_TRUE(b.face.Visible({Widget::SSPanel1}));
                  },
                  0, 0},
        BooksCase{"CollectBeforeTheChargeOfAWinningSpin", 27,
                  [](Books& b) {
                    kWinning(b.random);
                    b.CollectAt(3);
                    b.machine.PressPlay(3);
                    EXPECT_EQ(b.s.spinwin, 0);
                  },
                  0, 0},
        // 1000 in, nine lines at 1 win 5 (credit 996), collect, DOUBLE UP: the
        // win left with the collect, so there is nothing to gamble.
        BooksCase{"CollectThenDoubleUpOnTheWinTakenOut", 1000,
                  [](Books& b) {
                    kWinning(b.random);
                    b.random.Keep(1);
                    b.machine.PressPlay(1);
                    ASSERT_EQ(b.s.bank, 996);
                    b.Collect();
                    EXPECT_FALSE(b.face.Enabled({Widget::doublebutton}));
                    b.machine.EnterGamble();
                    b.machine.Guess(GambleGuess::Red);  // no card is scripted: a guess that ran would draw one
                    EXPECT_FALSE(b.s.gambling);
                  },
                  1, 0},
        // The same collect at the event points after the win reached the credit,
        // inside the round: the offer that follows has nothing left to stake.
        BooksCase{"CollectInsideTheRoundOnceTheWinIsPaid", 1000,
                  [](Books& b) {
                    kWinning(b.random);
                    b.random.Keep(1);
                    b.CollectOnceWinIsPaid();
                    b.machine.PressPlay(1);
                    EXPECT_FALSE(b.s.gambleoffer);
                    b.machine.EnterGamble();
                    EXPECT_FALSE(b.s.gambling);
                  },
                  1, 0},
        // Collect between the charge and the payout: the win comes after it and is the player's to gamble.
        BooksCase{"CollectBetweenTheChargeAndThePayout", 1000,
                  [](Books& b) {
                    kWinning(b.random);
                    b.random.Keep(1);
                    b.face.onEvents = [&b] {
                      if (b.s.games == 1 && b.s.bank == 991) b.Collect();
                    };
                    b.machine.PressPlay(1);
                    ASSERT_EQ(b.s.bank, 5);
                    b.face.onEvents = nullptr;
                    b.machine.EnterGamble();
                    ASSERT_TRUE(b.s.gambling);
                    b.Card(2);
                    b.machine.Guess(GambleGuess::Red);  // clubs: the stake is lost
                  },
                  1, 0},
        // A credit below zero (a record written before these rules) is owed to the
        // machine: collect takes nothing and books nothing as coins put in.
        BooksCase{"ANegativeCreditIsOwed", -27, [](Books&) {}, 0, -27}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace varlo::testing
