// The double-up's rules: where the stake comes from, what right and wrong
// guesses make of it, taking it, and every command refused that the machine's
// state does not allow.
#include <functional>

#include "tests/gamble/gamble_fixture.h"

namespace varlo::testing {
namespace {

class GambleRound : public GambleFixture {
 protected:
  // Each test starts with 500 credits in the bank and the same 500 counted as invested.
  void SetUp() override { s.bank = s.amountinvested = 500; }
};

// Whether the stake on offer comes from an ordinary spin's win or from a Heart feature's win once
// it is taken.
enum class Source { Spin, Feature };

// One row of the Stakes suite: name becomes the test's suffix, and stake is the amount the row's
// win should put at risk.
struct StakeCase {
  const char* name;
  Source source;
  int32_t stake;
};

class Stakes : public GambleRound, public ::testing::WithParamInterface<StakeCase> {
 protected:
  // Produces the win on offer for the row's source: WinSpin(5) for a spin (the row expects 50), or
  // a taken feature win of 120 for a feature.
  void WinTheStake() {
    // WinSpin returns void, so returning its call simply ends the spin branch here.
    if (GetParam().source == Source::Spin) return WinSpin(5);
    // Each free spin's win went into Total Won when it was settled.
    s.total = 300;
    TakeFeatureWin(120, 18);
  }
};

TEST_P(Stakes, EnteringTakesTheWinOnOfferOutOfTheCredit) {
  WinTheStake();
  // The bank is read after the win is paid, so the expected drop is exactly the stake.
  const int32_t bankBefore = s.bank;
  // The log is cleared so the sound and the last step checked below belong to entering alone.
  face.ClearLog();
  machine.EnterGamble();
  EXPECT_EQ(machine.phase(), Phase::Gambling);
  EXPECT_EQ(s.atrisk, GetParam().stake);
  EXPECT_EQ(s.featurewin, 0);
  EXPECT_EQ(s.bank, bankBefore - GetParam().stake);
  EXPECT_EQ(face.Caption({Widget::PANELBANK}), FormatCoins(s.bank));
  EXPECT_EQ(face.Caption({Widget::LABWIN}), FormatCoins(GetParam().stake));
  EXPECT_EQ(face.Caption({Widget::Lblwin}), FormatDollars(GetParam().stake));
  EXPECT_EQ(face.sounds, std::vector<std::string>{"sound106"});
  for (Timer timer : {Timer::Timer1, Timer::Timer2, Timer::Timer4, Timer::Timerwincounter})
    EXPECT_FALSE(face.TimerOn(timer)) << TimerName(timer);
  for (int n = 1; n <= kCells; ++n) EXPECT_FALSE(face.Visible(Flasher(n)));
  EXPECT_FALSE(machine.KeysOn());
  // The last step the face is asked to take is an event point, after the panel is set up.
  EXPECT_EQ(face.log.back(), "events");
}

TEST_P(Stakes, TakingAtOnceGivesTheCreditBackAndLeavesTotalWon) {
  WinTheStake();
  // The whole state is copied before entering, so bank and Total Won can be compared with their
  // values before the stake left the credit.
  const MachineState before = s;
  machine.EnterGamble();
  // Clearing after entering leaves only the take's own sound in face.sounds.
  face.ClearLog();
  machine.TakeGamble();
  EXPECT_EQ(s.bank, before.bank);
  // The stake was counted as won once already, spin by spin for a feature.
  EXPECT_EQ(s.total, before.total);
  EXPECT_EQ(machine.phase(), Phase::Idle);
  EXPECT_EQ(face.sounds, std::vector<std::string>{"sound102"});
  EXPECT_EQ(face.Caption({Widget::PANELBANK}), FormatCoins(before.bank));
  EXPECT_EQ(face.Caption({Widget::LABWIN}), FormatCoins(GetParam().stake));
  EXPECT_FALSE(face.Visible({Widget::pandouble}));
  EXPECT_FALSE(face.Enabled({Widget::doublebutton}));
  for (int i = 1; i <= 5; ++i) EXPECT_TRUE(face.Enabled(Play(i)) && face.Enabled(Payline(i)));
  EXPECT_TRUE(face.Enabled({Widget::COINSIN}));
  EXPECT_EQ(face.focus, (Control{Widget::varlo}));
  EXPECT_TRUE(machine.KeysOn());
}

TEST_P(Stakes, AGrownStakeAddsOnlyItsGrowthToTotalWon) {
  WinTheStake();
  const MachineState before = s;
  machine.EnterGamble();
  // Card 2 is a club, so Black is right and the stake doubles. For the spin row: the bank goes B
  // to B-50 on entering, the stake grows to 100, and taking gives B+50.
  Card(2);
  machine.Guess(GambleGuess::Black);
  machine.TakeGamble();
  EXPECT_EQ(s.bank, before.bank + GetParam().stake);
  EXPECT_EQ(s.total, before.total + GetParam().stake);
}

// Runs the Stakes tests once for each source, each named by its row's name.
INSTANTIATE_TEST_SUITE_P(FromTheSpinOrTheFeature, Stakes,
                         ::testing::Values(StakeCase{"LastSpinsWin", Source::Spin, 50},
                                           StakeCase{"FeatureWinNotTheLastFreeSpins", Source::Feature, 120}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(GambleRound, TwoColourWinsAndASuitWinMakeTenIntoOneHundredAndSixty) {
  // A win of 10, the stake the trace below starts from.
  WinSpin(2);
  const MachineState won = s;
  machine.EnterGamble();
  // Diamonds (3) is red, clubs (2) is black, and the suit guess then quadruples: 10, 20, 40, 160.
  Card(3);
  machine.Guess(GambleGuess::Red);
  EXPECT_EQ(s.atrisk, 20);
  Card(2);
  machine.Guess(GambleGuess::Black);
  EXPECT_EQ(s.atrisk, 40);
  Card(3);
  machine.Guess(GambleGuess::Diamonds);
  EXPECT_EQ(s.atrisk, 160);
  // Right guesses leave the credit and the win meters as entering set them.
  EXPECT_EQ(s.bank, won.bank - 10);
  EXPECT_EQ(face.Caption({Widget::LABWIN}), "10");
  EXPECT_EQ(face.sounds, (std::vector<std::string>{"sound106", "sound106", "sound101", "sound106", "sound101",
                                                   "sound106", "sound111"}));
  machine.TakeGamble();
  // Taking pays back 160 against the 10 drawn on entering, while Total Won rises only by the
  // growth, 150.
  EXPECT_EQ(s.bank, won.bank - 10 + 160);
  EXPECT_EQ(s.total, won.total + 150);
  EXPECT_EQ(face.Caption({Widget::LABWIN}), "160");
  // The dollar meter shows the same 160 coins as a dollar amount.
  EXPECT_EQ(face.Caption({Widget::Lblwin}), "$ 1.6");
  EXPECT_EQ(MetersGap(), 0);
}

TEST_F(GambleRound, AWrongGuessAfterRightOnesLosesTheWholeStake) {
  WinSpin(2);
  const MachineState won = s;
  machine.EnterGamble();
  // Hearts makes Red right (10 to 20); the spades card then makes the Hearts guess wrong.
  Card(1);
  machine.Guess(GambleGuess::Red);
  Card(4);
  machine.Guess(GambleGuess::Hearts);
  // The lost stake stays in atrisk, but nothing reads it once the round is over.
  EXPECT_EQ(s.atrisk, 20);  // kept, used no more
  EXPECT_EQ(s.bank, won.bank - 10);
  // The spin's win, counted as won when it was made, is lost again.
  EXPECT_EQ(s.total, won.total - 10);
  EXPECT_EQ(MetersGap(), 0);
  EXPECT_EQ(machine.phase(), Phase::Idle);
  EXPECT_EQ(face.sounds.back(), "sound109");
  EXPECT_EQ(face.sleptMs, kLosingPauseMs);
  EXPECT_EQ(face.Caption({Widget::LABWIN}), "No Win");
  EXPECT_EQ(face.Caption({Widget::Lblwin}), " ");
  EXPECT_EQ(face.Caption({Widget::PANELBANK}), FormatCoins(won.bank - 10));

  // The win is gone, and with it the offer.
  face.ClearLog();
  machine.EnterGamble();
  // An empty log shows the second entry was refused outright, without touching the face.
  EXPECT_TRUE(face.log.empty());
}

TEST_F(GambleRound, AWrongColourGuessSoundsItsOwnLoss) {
  WinSpin(2);
  machine.EnterGamble();
  // Hearts against a Black guess: a colour loss plays its own sound where a suit loss would play
  // another.
  Card(1);
  machine.Guess(GambleGuess::Black);
  EXPECT_EQ(face.sounds, (std::vector<std::string>{"sound106", "sound106", "sound110"}));
}

TEST_F(GambleRound, AStakeOfNothingCanBeGambledAndTakenForNothing) {
  // A zero-coin win still counts as an offer, so the gamble can be entered with nothing at stake.
  Offer(0);
  machine.EnterGamble();
  ASSERT_EQ(machine.phase(), Phase::Gambling);
  Card(4);
  // Spades on card 4 and Red on hearts are both right, yet doubling zero keeps the stake at zero.
  machine.Guess(GambleGuess::Spades);
  Card(1);
  machine.Guess(GambleGuess::Red);
  EXPECT_EQ(s.atrisk, 0);
  machine.TakeGamble();
  EXPECT_EQ(s.bank, 500);
  EXPECT_EQ(s.total, 0);
}

TEST_F(GambleRound, CollectTakesTheOfferOutWithTheWin) {
  WinSpin(5);
  ASSERT_TRUE(face.Enabled({Widget::doublebutton}));
  // Collecting empties the bank and clears the offer, so the later entry finds nothing to stake.
  machine.Collect();
  EXPECT_FALSE(s.gambleoffer);
  EXPECT_FALSE(face.Enabled({Widget::doublebutton}));
  machine.EnterGamble();
  EXPECT_EQ(machine.phase(), Phase::Idle);
  EXPECT_EQ(s.bank, 0);
  EXPECT_EQ(MetersGap(), 0);
}

TEST_F(GambleRound, ANewSpinOrQuickCreditWithdrawsTheOffer) {
  WinSpin(2);
  // These stops lose, so the new spin only withdraws the earlier offer and makes no new one.
  random.Stops({1, 1, 21, 18, 1}).Keep(1);
  machine.PressPlay(1);
  EXPECT_FALSE(s.gambleoffer);
  WinSpin(2);
  machine.QuickCredit();
  EXPECT_FALSE(s.gambleoffer);
  EXPECT_FALSE(face.Enabled({Widget::doublebutton}));
  machine.EnterGamble();
  EXPECT_EQ(machine.phase(), Phase::Idle);
}

TEST_F(GambleRound, ClicksDuringTheLosingPauseAreDroppedNotReplayed) {
  WinSpin(2);
  machine.EnterGamble();
  const MachineState entered = s;
  int pauses = 0;
  std::vector<Phase> phases;
  // At every event point during the guess, each command is tried once; all of them must be ignored
  // while the guess plays out.
  face.onEvents = [&] {
    ++pauses;
    phases.push_back(machine.phase());
    machine.Guess(GambleGuess::Red);
    machine.Guess(GambleGuess::Clubs);
    machine.TakeGamble();
    machine.EnterGamble();
    machine.PressPlay(1);
    machine.PressPayline(1);
    machine.CoinIn();
    machine.Collect();
    machine.QuickCredit();
  };
  Card(2);
  // Card 2 is a club, so Red loses and the losing pause runs.
  machine.Guess(GambleGuess::Red);
  face.onEvents = nullptr;
  // The card's pause, the losing panel's, and one after each step of the wait.
  EXPECT_EQ(pauses, 2 + kLosingPauseMs / kPauseStepMs);
  for (Phase phase : phases) EXPECT_EQ(phase, Phase::Guessing);
  EXPECT_EQ(s.bank, entered.bank);
  EXPECT_EQ(s.amountinvested, entered.amountinvested);
  EXPECT_EQ(s.games, entered.games);
  // Nine lines as before shows that PressPayline(1) was refused.
  EXPECT_EQ(s.lines, 9);
  // Only the scripted guess counted; the guesses made inside the pause did not.
  EXPECT_EQ(s.gamblecount, 1);
  EXPECT_EQ(machine.phase(), Phase::Idle);
  // Only quick credit's silencing got through, as it does whenever it is chosen.
  for (const std::string& sound : face.sounds) EXPECT_TRUE(sound == "sound106" || sound == "sound110" || sound == "stop");
}

// A command that must be refused: setUp puts the state it meets into place, then command is issued
// against the machine.
struct RefusalCase {
  const char* name;
  std::function<void(MachineState&)> setUp;
  std::function<void(Machine&)> command;
};

class Refusals : public GambleRound, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusals, LeaveTheMachineAsItWas) {
  // Nonzero win and stake values make any payout or loss by a refused command show up in the
  // comparisons below.
  s.spinwin = 50;
  s.atrisk = 40;
  GetParam().setUp(s);
  // The snapshot is taken after the row's setUp, so only the command's own effects are measured.
  const MachineState before = s;
  face.ClearLog();
  GetParam().command(machine);
  // No card was scripted: a guess that ran would fail on its draw.
  EXPECT_TRUE(face.log.empty());
  EXPECT_EQ(s.bank, before.bank);
  EXPECT_EQ(s.atrisk, before.atrisk);
  EXPECT_EQ(s.total, before.total);
  EXPECT_EQ(s.gambling, before.gambling);
  EXPECT_EQ(s.gambleoffer, before.gambleoffer);
  // Zero guesses counted confirms that no refused guess got as far as drawing a card.
  EXPECT_EQ(s.gamblecount, 0);
}

// State setters shared by the rows: an offer waiting, nothing at all, a gamble open, or a guess in
// progress.
const auto kOffered = [](MachineState& s) { s.gambleoffer = true; };
const auto kIdle = [](MachineState&) {};
const auto kOpen = [](MachineState& s) { s.gambling = true; };
const auto kGuessing = [](MachineState& s) { s.gambling = s.guessing = true; };

INSTANTIATE_TEST_SUITE_P(
    Commands, Refusals,
    ::testing::Values(
        RefusalCase{"EnterWithNoWinOnOffer", kIdle, [](Machine& m) { m.EnterGamble(); }},
        RefusalCase{"EnterInsideARound", [](MachineState& s) { s.gambleoffer = s.inround = true; },
                    [](Machine& m) { m.EnterGamble(); }},
        RefusalCase{"EnterDuringFreeSpins",
                    [](MachineState& s) {
                      kOffered(s);
                      // Two of the four free spins are still to come, so the feature is still
                      // running.
                      s.freespins = 4;
                      s.freespinsplayed = 2;
                    },
                    [](Machine& m) { m.EnterGamble(); }},
        RefusalCase{"EnterBeforeTheFeatureWinIsTaken",
                    [](MachineState& s) {
                      kOffered(s);
                      // Every free spin has been played, but the feature's win has not been taken
                      // yet.
                      s.freespins = s.freespinsplayed = 4;
                    },
                    [](Machine& m) { m.EnterGamble(); }},
        RefusalCase{"EnterWhileGambling", [](MachineState& s) { s.gambleoffer = s.gambling = true; },
                    [](Machine& m) { m.EnterGamble(); }},
        RefusalCase{"RedWhenNotGambling", kOffered, [](Machine& m) { m.Guess(GambleGuess::Red); }},
        RefusalCase{"BlackWhenNotGambling", kIdle, [](Machine& m) { m.Guess(GambleGuess::Black); }},
        RefusalCase{"SuitWhenNotGambling", kOffered, [](Machine& m) { m.Guess(GambleGuess::Hearts); }},
        RefusalCase{"TakeWhenNotGambling", kOffered, [](Machine& m) { m.TakeGamble(); }},
        RefusalCase{"SuitWhileAGuessPlaysOut", kGuessing, [](Machine& m) { m.Guess(GambleGuess::Spades); }},
        RefusalCase{"ColourWhileAGuessPlaysOut", kGuessing, [](Machine& m) { m.Guess(GambleGuess::Black); }},
        RefusalCase{"TakeWhileAGuessPlaysOut", kGuessing, [](Machine& m) { m.TakeGamble(); }},
        RefusalCase{"GuessPastTheLastSuit", kOpen, [](Machine& m) { m.Guess(static_cast<GambleGuess>(6)); }},
        RefusalCase{"GuessFarPastTheLastSuit", kOpen, [](Machine& m) { m.Guess(static_cast<GambleGuess>(255)); }}),
    [](const ::testing::TestParamInfo<RefusalCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace varlo::testing
