// Coin in, quick credit and collect.
#include <climits>

#include "tests/support/machine_fixture.h"

namespace varlo::testing {
namespace {

class Credit : public MachineFixture {};

TEST_F(Credit, CoinInAddsFifteenHidesThePanelAndFocusesNineLines) {
  // The panel is shown first so that CoinIn can be seen hiding it.
  face.SetVisible({Widget::SSPanel1}, true);
  machine.CoinIn();
  EXPECT_EQ(s.bank, 15);
  EXPECT_EQ(s.amountinvested, 15);
  EXPECT_EQ(face.Caption({Widget::PANELBANK}), "15");
  // Fifteen coins show as $ 0.15, so one coin counts as one cent on this label.
  EXPECT_EQ(face.Caption({Widget::Lblcredit}), "$ 0.15");
  EXPECT_FALSE(face.Visible({Widget::SSPanel1}));
  EXPECT_EQ(face.focus, Payline(5));
  EXPECT_TRUE(machine.KeysOn());
  // Putting coins in plays no sound.
  EXPECT_TRUE(face.sounds.empty());
}

TEST_F(Credit, CoinInAtTheTopOfTheCreditMeterCountsNothing) {
  // The coins cannot reach the credit, so they are not booked as put in either.
  s.bank = 2147483640;
  machine.CoinIn();
  EXPECT_EQ(s.bank, 2147483640);
  EXPECT_EQ(s.amountinvested, 0);
  EXPECT_EQ(face.Caption({Widget::PANELBANK}), "2147483640");
}

struct QuickCreditCase {
  // The bank the machine starts from.
  int32_t bank;
  // Whether 5000 coins are expected to be added.
  bool credited;
};
class QuickCreditLimit : public MachineFixture, public ::testing::WithParamInterface<QuickCreditCase> {};

TEST_P(QuickCreditLimit, CreditsUpToFiftyThousand) {
  const auto [bank, credited] = GetParam();
  s.bank = bank;
  s.amountinvested = 100;
  // The placeholder caption shows whether a refused credit leaves the panel untouched.
  face.SetCaption({Widget::PANELBANK}, "before");
  machine.QuickCredit();
  // The stop sound comes first whether or not the credit is given.
  EXPECT_EQ(face.sounds.front(), "stop");
  if (credited) {
    EXPECT_EQ(s.bank, bank + 5000);
    EXPECT_EQ(s.amountinvested, 5100);
    EXPECT_EQ(face.Caption({Widget::PANELBANK}), FormatCoins(bank + 5000));
    EXPECT_TRUE(face.messages.empty());
    EXPECT_FALSE(face.Enabled({Widget::doublebutton}));
  } else {
    EXPECT_EQ(s.bank, bank);
    EXPECT_EQ(s.amountinvested, 100);
    EXPECT_EQ(face.Caption({Widget::PANELBANK}), "before");
    ASSERT_EQ(face.messages.size(), 1u);
    EXPECT_EQ(face.messages[0].title, "DUZI VARLO");
    EXPECT_EQ(face.messages[0].text,
              "Sorry... You've reached the limit, \rPlease lose some more first\r(Shouldn't take long !!!)");
  }
}

INSTANTIATE_TEST_SUITE_P(Banks, QuickCreditLimit,
                         ::testing::Values(QuickCreditCase{0, true}, QuickCreditCase{45000, true},
                                           QuickCreditCase{45001, false}, QuickCreditCase{60000, false},
                                           QuickCreditCase{INT32_MAX, false}, QuickCreditCase{-3000, true}));

TEST_F(Credit, QuickCreditGivesTheButtonsBack) {
  // Everything is disabled and the panel is shown, so QuickCredit has to restore each button and
  // hide the panel.
  for (int i = 1; i <= 5; ++i) {
    face.SetEnabled(Play(i), false);
    face.SetEnabled(Payline(i), false);
  }
  face.SetEnabled({Widget::COINSIN}, false);
  face.SetVisible({Widget::SSPanel1}, true);
  machine.QuickCredit();
  for (int i = 1; i <= 5; ++i) {
    EXPECT_TRUE(face.Enabled(Play(i)));
    EXPECT_TRUE(face.Enabled(Payline(i)));
  }
  EXPECT_TRUE(face.Enabled({Widget::COINSIN}));
  EXPECT_FALSE(face.Visible({Widget::SSPanel1}));
  EXPECT_TRUE(machine.KeysOn());
}

TEST_F(Credit, DuringFreeSpinsOrTheGambleQuickCreditOnlySilencesAndCollectDoesNothing) {
  for (bool gamble : {false, true}) {
    s.freespins = gamble ? 0 : 4;
    s.gambling = gamble;
    s.bank = 700;
    // Both states run on one fixture, so the log is emptied each pass to hold only that pass's
    // calls.
    face.ClearLog();
    machine.QuickCredit();
    machine.Collect();
    EXPECT_EQ(s.bank, 700);
    // Only QuickCredit's silencing is logged; Collect adds no click and moves no coins.
    EXPECT_EQ(face.log, std::vector<std::string>{"stop sound"});
  }
}

TEST_F(Credit, CollectTakesTheCreditOutOfTheInvestment) {
  // Traced: CoinIn leaves bank 15 and invested 15. The win makes the bank 115. Collect takes the
  // whole 115 off the investment, 15 - 115 = -100, and empties the bank.
  machine.CoinIn();
  s.bank += 100;  // a win of 100
  machine.Collect();
  EXPECT_EQ(s.bank, 0);
  EXPECT_EQ(s.amountinvested, -100);
  EXPECT_EQ(face.sounds, std::vector<std::string>{"sound106"});
  EXPECT_EQ(face.Caption({Widget::PANELBANK}), "0");
  EXPECT_EQ(face.Caption({Widget::Lblcredit}), "$ 0");
}

TEST_F(Credit, CollectWithNoCreditOnlyClicks) {
  s.amountinvested = 40;
  // With no credit the investment is left at 40, but the click sound still plays.
  machine.Collect();
  EXPECT_EQ(s.amountinvested, 40);
  EXPECT_EQ(face.sounds, std::vector<std::string>{"sound106"});
}

}  // namespace
}  // namespace varlo::testing
