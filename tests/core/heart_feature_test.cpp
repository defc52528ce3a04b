// The Heart feature from trigger to take win, its return cap, and the win counter.
#include "tests/support/machine_fixture.h"

namespace varlo::testing {
namespace {

// Fixture for the Heart feature tests: each test starts with a credit of 500 and a wager history
// of 10000, so the return cap lets a trigger stand unless a test lowers the wager itself.
class HeartFeature : public MachineFixture {
 protected:
  void SetUp() override {
    s.bank = 500;
    // A player with enough play behind them that the return cap lets a trigger stand.
    s.wager = 10000;
  }

  // The feature's roll runs out and its automatic press plays the next free spin.
  void RollAndRespin() {
    // Rolls the counter to its end, requires the respin clock to be armed, then fires it.
    // ASSERT_TRUE in this void helper returns only from the helper, so the calling test goes on
    // after a failure.
    RollWinCounter();
    ASSERT_TRUE(face.TimerOn(Timer::Timerrespin));
    face.Fire(machine, Timer::Timerrespin);
  }

  // While the feature runs, play, line, coin and double buttons are hidden and the keys are off,
  // so only the spins-left caption and the win caption change between spins.
  void ExpectFeatureScreen(const std::string& spinsleft, const std::string& win) {
    EXPECT_EQ(face.Caption({Widget::spinsleft}), spinsleft);
    EXPECT_EQ(face.Caption({Widget::LABWIN}), win);
    EXPECT_TRUE(face.Visible({Widget::spinsleft}));
    for (int i = 1; i <= 5; ++i) EXPECT_FALSE(face.Visible(Play(i)) || face.Visible(Payline(i)));
    EXPECT_FALSE(face.Visible({Widget::COINSIN}));
    EXPECT_FALSE(face.Visible({Widget::doublebutton}));
    EXPECT_FALSE(machine.KeysOn());
  }
};

TEST_F(HeartFeature, PlayedThroughWithARetriggerOnTheFourthSpinThenTaken) {
  // The trigger spin draws five stops and no keep draw. Each free spin then draws only the unheld
  // reels: three stops while reels 1 and 2 are held, two once reel 4 is held too.
  random.Stops({1, 9, 1, 1, 1});  // Hearts on reels 1 and 2 only; no keep draw for a trigger
  random.Stops({1, 1, 1}).Stops({2, 2, 2});
  random.Stops({3, 5, 10});        // a Heart on reel 4: held, the run starts again
  random.Stops({1, 1}).Stops({2, 2}).Stops({4, 4});

  machine.PressPlay(1);
  // The trigger spin counts as the first of four, so the caption shows 3 remaining.
  EXPECT_EQ(s.freespins, 4);
  EXPECT_EQ(s.freespinsplayed, 1);
  EXPECT_EQ(s.reelheld, (OneBased<int16_t, 5>{{1, 1, 0, 0, 0}}));
  // 18 is twice the nine-coin bet. It reaches total but not bank: the credit stays at 500 - 9 =
  // 491 until TakeWin.
  EXPECT_EQ(s.spinwin, 18);
  EXPECT_EQ(s.bank, 491);
  EXPECT_EQ(s.total, 18);
  EXPECT_EQ(s.games, 1);
  ExpectFeatureScreen(" Freespins Remaining    3", "18");
  EXPECT_EQ(face.sounds.back(), "sound108 loop");
  EXPECT_TRUE(face.TimerOn(Timer::Timer2));
  EXPECT_EQ(s.loopsound, 1);

  // The triggering spin's roll counts up from nothing.
  EXPECT_EQ(RollWinCounter().front(), "1");
  ASSERT_TRUE(face.TimerOn(Timer::Timerrespin));
  // Clears the log so the sound check below sees only what the fired spin produced.
  face.ClearLog();
  face.Fire(machine, Timer::Timerrespin);
  // Fails only if Timer2 is still on and no switch-off was logged.
  EXPECT_FALSE(face.TimerOn(Timer::Timer2) && face.Logged("timer Timer2 off").empty());
  // The win caption is the running feature total: 18 + 18 = 36.
  ExpectFeatureScreen(" Freespins Remaining    2", "36");
  EXPECT_TRUE(face.sounds.empty());  // the music runs on: no click, no win sound

  RollAndRespin();
  ExpectFeatureScreen(" Freespins Remaining    1", "54");

  // The third free spin draws {3, 5, 10} for reels 3 to 5. The Heart on reel 4 is held and the
  // spin count starts again, so 3 remain; 54 + 45 = 99.
  RollAndRespin();
  EXPECT_EQ(s.reelheld, (OneBased<int16_t, 5>{{1, 1, 0, 1, 0}}));
  EXPECT_EQ(s.spinwin, 45);  // three Hearts during free spins pay five times the bet
  ExpectFeatureScreen(" Freespins Remaining    3", "99");

  RollAndRespin();
  RollAndRespin();
  // With reels 1, 2 and 4 held each spin pays 45: 99 + 45 + 45 = 189, then 234 after the last.
  ExpectFeatureScreen(" Freespins Remaining    1", "189");
  RollAndRespin();
  ExpectFeatureScreen("Freespins Completed          ", "234");
  // 234 coins at one cent each show as "$ 2.34".
  EXPECT_EQ(face.Caption({Widget::Lblwin}), "$ 2.34");
  EXPECT_TRUE(face.Visible({Widget::takewin}));
  EXPECT_TRUE(face.Enabled({Widget::takewin}));
  RollWinCounter();
  // After the last roll no respin is armed; the feature waits for TakeWin.
  EXPECT_FALSE(face.TimerOn(Timer::Timerrespin));
  EXPECT_EQ(random.Left(), 0u);
  EXPECT_EQ(s.games, 1);
  // Only the paid spin's 9 coins were wagered, since free spins charge nothing.
  EXPECT_EQ(s.wager, 10009);
  EXPECT_EQ(s.total, 234);
  EXPECT_EQ(s.bank, 491);

  // TakeWin moves the feature total into the credit, keeps it in featurewin, clears the feature
  // counters and held reels, and gives back the buttons with focus on play 1.
  machine.TakeWin();
  EXPECT_EQ(s.bank, 491 + 234);
  EXPECT_EQ(s.featurewin, 234);
  EXPECT_EQ(s.featuretotal, 0);
  EXPECT_EQ(s.freespins + s.freespinsplayed + s.heartsum, 0);
  EXPECT_EQ(s.reelheld, (OneBased<int16_t, 5>{}));
  EXPECT_EQ(face.Caption({Widget::PANELBANK}), "725");
  EXPECT_EQ(face.Caption({Widget::Lblcredit}), "$ 7.25");
  EXPECT_EQ(face.Caption({Widget::LABWIN}), "234");
  EXPECT_EQ(face.sounds.back(), "sound102");
  EXPECT_FALSE(face.Visible({Widget::spinsleft}));
  EXPECT_FALSE(face.Visible({Widget::takewin}));
  for (int i = 1; i <= 5; ++i) EXPECT_TRUE(face.Visible(Play(i)) && face.Enabled(Play(i)) && face.Visible(Payline(i)));
  EXPECT_TRUE(face.Visible({Widget::COINSIN}));
  EXPECT_TRUE(face.Visible({Widget::doublebutton}) && face.Enabled({Widget::doublebutton}));
  EXPECT_TRUE(machine.KeysOn());
  EXPECT_EQ(face.focus, Play(1));
}

// With no wager history the trigger is withdrawn unseen and the scripted losing spin takes its
// place. The credit is charged once, one game is counted, and the last reel 3 strip entry belongs
// to the replacement.
TEST_F(HeartFeature, TriggerBeyondTheReturnCapIsReplacedUnseen) {
  s.wager = 0;  // a fresh player: 220 bets back on a first bet is far above the cap
  random.Stops({1, 9, 1, 1, 1}).Stops({1, 1, 21, 18, 1}).Keep(1);
  machine.PressPlay(1);
  EXPECT_EQ(s.freespins, 0);
  EXPECT_EQ(s.reelheld, (OneBased<int16_t, 5>{}));
  EXPECT_EQ(s.bank, 491);
  EXPECT_EQ(s.wager, 9);
  EXPECT_EQ(s.games, 1);
  EXPECT_EQ(s.reelstop[3], 21);
  EXPECT_EQ(face.Logged("strip 3=").back(), "strip 3=-31500");
  EXPECT_EQ(random.Left(), 0u);
}

// 1980 is 220 times the nine-coin bet. E.g. 1480: (1480 + 1980) / 4000 x 100 = 86.5, which rounds
// to the even 86.
struct CapCase {
  int32_t total;      // before the spin
  int32_t projected;  // (total + 1980) / 4000 x 100, rounded
};
class ReturnCap : public HeartFeature, public ::testing::WithParamInterface<CapCase> {};

// A trigger is withdrawn only when the projection is above 87, and only then is a replacement spin
// scripted. Left() == 0 checks that exactly the scripted draws were used.
TEST_P(ReturnCap, HalvesGoToTheEvenNumberAndOnlyAboveEightySevenWithdraws) {
  const auto [total, projected] = GetParam();
  EXPECT_EQ(ProjectedReturn(total, 9, 4000), projected);
  s.total = total;
  // 3991 + 9 = 4000.
  s.wager = 3991;  // 4000 with this spin's bet
  random.Stops({1, 9, 1, 1, 1});
  if (projected > 87) random.Stops({1, 1, 21, 18, 1}).Keep(1);
  machine.PressPlay(1);
  EXPECT_EQ(s.projectedreturn, projected);
  EXPECT_EQ(s.freespins, projected > 87 ? 0 : 4);
  EXPECT_EQ(random.Left(), 0u);
}

INSTANTIATE_TEST_SUITE_P(AroundTheCap, ReturnCap,
                         ::testing::Values(CapCase{1479, 86},    // 86.475
                                           CapCase{1480, 86},    // 86.5 -> even 86
                                           CapCase{1481, 87},    // 86.525
                                           CapCase{1519, 87},    // 87.475
                                           CapCase{1520, 88},    // 87.5 -> even 88
                                           CapCase{1559, 88},    // 88.475
                                           CapCase{1560, 88},    // 88.5 -> even 88
                                           CapCase{1561, 89}));  // 88.525

// ProjectedReturn(0, 90, 3): (0 + 220 x 90) / 3 x 100 = 660000. ProjectedReturn(645, 1, 1000): 865
// / 1000 x 100 = 86.5, which goes to 86.
TEST(ProjectedReturn, HalvesAtOtherWagersAndValuesBeyondTheField) {
  EXPECT_EQ(ProjectedReturn(645, 1, 1000), 86);
  EXPECT_EQ(ProjectedReturn(655, 1, 1000), 88);
  EXPECT_EQ(ProjectedReturn(0, 90, 3), 660000);
  EXPECT_EQ(ProjectedReturn(2000000000, 90, 1), INT32_MAX);  // saturates rather than wrapping
}

// Only the run of Hearts from reel 1 pays and is held: three Hearts pay 5 x 9. The Heart on reel 5
// is not recorded in heartcell.
TEST_F(HeartFeature, HeartsOnOneTwoThreeAndFivePayTheRunOfThreeAndHoldOnlyIt) {
  random.Stops({1, 9, 12, 1, 8});
  machine.PressPlay(1);
  EXPECT_EQ(s.spinwin, 5 * 9);
  EXPECT_EQ(s.reelheld, (OneBased<int16_t, 5>{{1, 1, 1, 0, 0}}));
  EXPECT_EQ(s.heartcell[5], 0);
  EXPECT_EQ(s.heartcell[3], 8);
  RollWinCounter();
  // The same four Hearts during a free spin all count.
  random.Stops({1, 8});
  // Only reels 4 and 5 are drawn. Reel 5 becomes held, all four Hearts pay 20 x 9, and the spin
  // count restarts at 1.
  face.Fire(machine, Timer::Timerrespin);
  EXPECT_EQ(s.spinwin, 20 * 9);
  // A Heart on an unheld reel holds it even away from the held ones, and restarts the run.
  EXPECT_EQ(s.reelheld, (OneBased<int16_t, 5>{{1, 1, 1, 0, 1}}));
  EXPECT_EQ(s.freespinsplayed, 1);
}

// With no Heart on reel 1 there is no trigger, so the keep draw is consumed.
TEST_F(HeartFeature, NoHeartOnReelOneStartsNothing) {
  random.Stops({2, 9, 12, 6, 8}).Keep(1);
  machine.PressPlay(1);
  EXPECT_EQ(s.freespins, 0);
  EXPECT_EQ(s.spinwin, 0);
  EXPECT_EQ(s.reelheld, (OneBased<int16_t, 5>{}));
}

// The free spin draws reels 4 and 5 only. The count moves on to 2 instead of restarting, and the
// win stays 45.
TEST_F(HeartFeature, AHeartOnAHeldReelDoesNotRestartTheRun) {
  random.Stops({1, 9, 12, 1, 1}).Stops({1, 1});
  machine.PressPlay(1);
  RollAndRespin();
  EXPECT_EQ(s.freespinsplayed, 2);
  EXPECT_EQ(face.Caption({Widget::spinsleft}), " Freespins Remaining    2");
  EXPECT_EQ(s.spinwin, 5 * 9);
}

class WinCounter : public MachineFixture {};

// The counter steps by 1 up to 21. After that RollStep gives 2, so it shows 23 and then 25, and
// rolled is reset to 0 at the end.
TEST_F(WinCounter, CountsUpInGrowingSteps) {
  s.spinwin = 25;
  s.rollstep = 1;
  face.SetTimer(Timer::Timerwincounter, true);
  std::vector<std::string> expected;
  for (int i = 1; i <= 21; ++i) expected.push_back(std::to_string(i));
  expected.push_back("23");
  expected.push_back("25");
  EXPECT_EQ(RollWinCounter(), expected);
  EXPECT_EQ(s.rolled, 0);
}

// With winroll at 0, one tick shows the final win and the credit captions.
TEST_F(WinCounter, SwitchedOffShowsTheWinAndCreditAtOnce) {
  s.winroll = 0;
  s.spinwin = 37;
  s.bank = 537;
  s.rollstep = 1;
  face.SetTimer(Timer::Timerwincounter, true);
  EXPECT_EQ(RollWinCounter(), std::vector<std::string>{"37"});
  EXPECT_EQ(face.Caption({Widget::Lblwin}), "$ 0.37");
  EXPECT_EQ(face.Caption({Widget::PANELBANK}), "537");
  EXPECT_EQ(face.Caption({Widget::Lblcredit}), "$ 5.37");
}

// The roll starts from featuretotal - spinwin = 40, so it shows 41 to 58. It then arms the respin
// clock for the next free spin.
TEST_F(WinCounter, FeatureRollCountsFromThePreviousTotalThenHandsOver) {
  s.freespins = 4;
  s.freespinsplayed = 2;
  s.spinwin = 18;
  s.featuretotal = 58;  // 40 before this spin
  s.rollstep = 1;
  face.SetTimer(Timer::Timerwincounter, true);
  std::vector<std::string> expected;
  for (int i = 41; i <= 58; ++i) expected.push_back(std::to_string(i));
  EXPECT_EQ(RollWinCounter(), expected);
  EXPECT_TRUE(face.TimerOn(Timer::Timerrespin));
}

// When freespinsplayed equals freespins, no respin is armed.
TEST_F(WinCounter, CompletedFeatureWaitsForTheTakeWin) {
  s.freespins = 4;
  s.freespinsplayed = 4;
  s.spinwin = 18;
  s.featuretotal = 58;
  s.rollstep = 1;
  face.SetTimer(Timer::Timerwincounter, true);
  RollWinCounter();
  EXPECT_FALSE(face.TimerOn(Timer::Timerrespin));
}

struct StepCase {
  int32_t rolled;
  int16_t base, feature;
};
class RollSteps : public ::testing::TestWithParam<StepCase> {};
// RollStep(rolled, feature) picks the step size by the amount already rolled. The feature steps
// are smaller in the middle bands and larger from 701, and they cap at 200 against 50 for the base
// game.
TEST_P(RollSteps, ByAmountRolled) {
  EXPECT_EQ(RollStep(GetParam().rolled, false), GetParam().base);
  EXPECT_EQ(RollStep(GetParam().rolled, true), GetParam().feature);
}
INSTANTIATE_TEST_SUITE_P(Bands, RollSteps,
                         ::testing::Values(StepCase{0, 0, 0}, StepCase{1, 1, 1}, StepCase{20, 1, 1}, StepCase{21, 2, 1},
                                           StepCase{101, 4, 4}, StepCase{121, 6, 5}, StepCase{450, 12, 10},
                                           StepCase{451, 14, 12}, StepCase{701, 20, 50}, StepCase{1500, 30, 100},
                                           StepCase{1501, 50, 200}, StepCase{1000000, 50, 200}));

}  // namespace
}  // namespace varlo::testing
