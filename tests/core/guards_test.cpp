// The machine guards its own state: a command its phase does not allow is
// refused whatever the window shows, and chance that breaks its contract is
// caught where it enters.
#include <cmath>
#include <functional>
#include <limits>

#include "core/heart_feature.h"
#include "core/null_cabinet.h"
#include "tests/support/machine_fixture.h"

namespace varlo::testing {
namespace {

// The meters' law away from the gamble and the feature: every coin in the
// credit came in, or was won, and was not yet bet.
void ExpectMetersAgree(const MachineState& s) {
  EXPECT_EQ(s.bank, s.amountinvested - s.wager + s.total);
}

class Guards : public MachineFixture {};

TEST_F(Guards, APlayPressAtAnEventPointOfARoundIsRefusedAfterQuickCredit) {
  machine.CoinIn();
  machine.CoinIn();
  int pauses = 0;
  face.onEvents = [&] {
    ++pauses;
    if (pauses == 4) machine.QuickCredit();  // from the menu, just before the reels move
    if (pauses == 5) machine.PressPlay(5);   // a click delivered at the next event point
    if (pauses == 5) machine.PressPayline(1);
  };
  random.Stops({1, 1, 10, 9, 10}).Keep(1);
  machine.PressPlay(1);
  EXPECT_EQ(s.amountinvested, 5030);
  EXPECT_EQ(s.games, 1);
  EXPECT_EQ(s.lines, 9);
  EXPECT_EQ(s.betperline, 1);
  EXPECT_GT(s.total, 0);
  ExpectMetersAgree(s);
}

TEST_F(Guards, QuickCreditInsideARoundLeavesTheButtonsLockedUntilItEnds) {
  s.bank = 100;
  std::vector<bool> playEnabled;
  face.onEvents = [&] {
    machine.QuickCredit();
    playEnabled.push_back(face.Enabled(Play(1)));
  };
  random.Stops({1, 1, 10, 9, 10}).Keep(3).Stops({1, 1, 21, 18, 1}).Keep(1);
  machine.PressPlay(1);
  ASSERT_FALSE(playEnabled.empty());
  // The last pause runs after the round has ended and given the buttons back.
  playEnabled.pop_back();
  for (bool enabled : playEnabled) EXPECT_FALSE(enabled);
  EXPECT_TRUE(face.Enabled(Play(1)));
  EXPECT_EQ(machine.phase(), Phase::Idle);
}

struct RefusalCase {
  const char* name;
  std::function<void(MachineState&)> setUp;
  Phase phase;
  std::function<void(Machine&)> command;
};

class Refusals : public Guards, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusals, LeaveTheMachineAsItWas) {
  s.bank = 5000;
  s.betperline = 2;
  s.lines = 5;
  s.featuretotal = 318;
  GetParam().setUp(s);
  ASSERT_EQ(machine.phase(), GetParam().phase);
  const MachineState before = s;
  GetParam().command(machine);
  // No draw was scripted: a round that ran would fail on its first draw.
  EXPECT_EQ(s.bank, before.bank);
  EXPECT_EQ(s.amountinvested, before.amountinvested);
  EXPECT_EQ(s.featuretotal, 318);
  EXPECT_EQ(s.freespins, before.freespins);
  EXPECT_EQ(s.freespinsplayed, before.freespinsplayed);
  EXPECT_EQ(s.lines, 5);
  EXPECT_EQ(s.betperline, 2);
  EXPECT_EQ(s.games, before.games);
  EXPECT_EQ(s.reelheld, before.reelheld);
}

const auto kFeatureWon = [](MachineState& s) {
  s.freespins = 4;
  s.freespinsplayed = 4;
  s.reelheld = {{1, 1, 0, 0, 0}};
};
const auto kFreeSpins = [](MachineState& s) {
  s.freespins = 4;
  s.freespinsplayed = 2;
  s.reelheld = {{1, 1, 1, 0, 0}};
};
const auto kGambling = [](MachineState& s) { s.gambling = true; };
const auto kInRound = [](MachineState& s) { s.inround = true; };
const auto kIdle = [](MachineState&) {};
const auto kMenuOpen = [](MachineState& s) { s.menuwindows = 1; };

INSTANTIATE_TEST_SUITE_P(
    Commands, Refusals,
    ::testing::Values(
        RefusalCase{"PlayBeforeTheFeatureWinIsTaken", kFeatureWon, Phase::FeatureWon, [](Machine& m) { m.PressPlay(1); }},
        RefusalCase{"LinesBeforeTheFeatureWinIsTaken", kFeatureWon, Phase::FeatureWon, [](Machine& m) { m.PressPayline(1); }},
        RefusalCase{"PlayDuringFreeSpins", kFreeSpins, Phase::FreeSpins, [](Machine& m) { m.PressPlay(3); }},
        RefusalCase{"TakeWinWithFreeSpinsLeft", kFreeSpins, Phase::FreeSpins, [](Machine& m) { m.TakeWin(); }},
        RefusalCase{"TakeWinWithNoFeature", kIdle, Phase::Idle, [](Machine& m) { m.TakeWin(); }},
        RefusalCase{"CoinsDuringFreeSpins", kFreeSpins, Phase::FreeSpins, [](Machine& m) { m.CoinIn(); }},
        RefusalCase{"CollectDuringFreeSpins", kFreeSpins, Phase::FreeSpins, [](Machine& m) { m.Collect(); }},
        RefusalCase{"QuickCreditBeforeTheFeatureWinIsTaken", kFeatureWon, Phase::FeatureWon, [](Machine& m) { m.QuickCredit(); }},
        RefusalCase{"PlayWhileGambling", kGambling, Phase::Gambling, [](Machine& m) { m.PressPlay(1); }},
        RefusalCase{"LinesWhileGambling", kGambling, Phase::Gambling, [](Machine& m) { m.PressPayline(5); }},
        RefusalCase{"CollectWhileGambling", kGambling, Phase::Gambling, [](Machine& m) { m.Collect(); }},
        RefusalCase{"QuickCreditWhileGambling", kGambling, Phase::Gambling, [](Machine& m) { m.QuickCredit(); }},
        RefusalCase{"CoinsWhileGambling", kGambling, Phase::Gambling, [](Machine& m) { m.CoinIn(); }},
        RefusalCase{"PlayInsideARound", kInRound, Phase::Round, [](Machine& m) { m.PressPlay(2); }},
        RefusalCase{"LinesInsideARound", kInRound, Phase::Round, [](Machine& m) { m.PressPayline(2); }},
        RefusalCase{"CoinsInsideARound", kInRound, Phase::Round, [](Machine& m) { m.CoinIn(); }},
        RefusalCase{"RespinTickWhenIdle", kIdle, Phase::Idle, [](Machine& m) { m.Tick(Timer::Timerrespin); }},
        // The keys decide from the machine, not from whether a window still passes them on.
        RefusalCase{"SpaceWhileGambling", kGambling, Phase::Gambling, [](Machine& m) { m.PressKey(true); }},
        RefusalCase{"SpaceDuringFreeSpins", kFreeSpins, Phase::FreeSpins, [](Machine& m) { m.PressKey(true); }},
        RefusalCase{"SpaceBeforeTheFeatureWinIsTaken", kFeatureWon, Phase::FeatureWon, [](Machine& m) { m.PressKey(true); }},
        // A menu window open over the machine: nothing from the main window starts a round or moves money.
        RefusalCase{"SpaceUnderAMenuWindow", kMenuOpen, Phase::Menu, [](Machine& m) { m.PressKey(true); }},
        RefusalCase{"PlayUnderAMenuWindow", kMenuOpen, Phase::Menu, [](Machine& m) { m.PressPlay(1); }},
        RefusalCase{"LinesUnderAMenuWindow", kMenuOpen, Phase::Menu, [](Machine& m) { m.PressPayline(1); }},
        RefusalCase{"CoinsUnderAMenuWindow", kMenuOpen, Phase::Menu, [](Machine& m) { m.CoinIn(); }},
        RefusalCase{"CollectUnderAMenuWindow", kMenuOpen, Phase::Menu, [](Machine& m) { m.Collect(); }},
        RefusalCase{"QuickCreditUnderAMenuWindow", kMenuOpen, Phase::Menu, [](Machine& m) { m.QuickCredit(); }}),
    [](const ::testing::TestParamInfo<RefusalCase>& row) { return std::string(row.param.name); });

TEST_F(Guards, TheFeatureWinSurvivesAPlayPressAndIsTakenIntoTheCredit) {
  kFeatureWon(s);
  s.featuretotal = 318;
  s.bank = 100;
  s.betperline = 1;
  machine.PressPlay(1);
  machine.TakeWin();
  EXPECT_EQ(s.bank, 100 + 318);
  EXPECT_EQ(machine.phase(), Phase::Idle);
}

// The menu's collect and quick credit reach the machine at every event point
// of a spin, also while the feature plays its spins by itself: the feature
// holds money in play, so both are turned away until its win is taken.
TEST_F(Guards, CreditFromTheMenuIsRefusedAtEveryEventPointOfTheFeature) {
  s.bank = 1000;
  s.amountinvested = 1000;
  s.wager = 100000;  // a long history, so the return cap lets the trigger stand
  int refusedAt = 0;
  face.onEvents = [&] {
    if (s.freespins == 0) return;
    const int32_t bank = s.bank;
    const int32_t invested = s.amountinvested;
    machine.Collect();
    machine.QuickCredit();
    EXPECT_EQ(s.bank, bank);
    EXPECT_EQ(s.amountinvested, invested);
    ++refusedAt;
  };
  random.Stops({1, 9, 1, 1, 1});  // Hearts on reels 1 and 2: the feature starts
  machine.PressPlay(1);
  random.Stops({1, 1, 1});
  machine.Tick(Timer::Timerrespin);
  EXPECT_GT(refusedAt, 2);
  EXPECT_EQ(s.freespinsplayed, 2);
}

// Whether a menu window may open over the machine as it stands.
struct MenuCase {
  const char* name;
  std::function<void(MachineState&)> setUp;
  MenuWindow window;
  bool opens;
};

class MenuWindows : public Guards, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(MenuWindows, OpenOnlyWhileNoMoneyIsInPlay) {
  GetParam().setUp(s);
  const Phase before = machine.phase();
  face.ClearLog();
  EXPECT_EQ(machine.OpenMenuWindow(GetParam().window), GetParam().opens);
  if (!GetParam().opens) {
    // Refused: not a sound, not a withdrawn offer, nothing counted open.
    EXPECT_TRUE(face.log.empty());
    EXPECT_EQ(machine.phase(), before);
    return;
  }
  EXPECT_EQ(machine.phase(), before == Phase::Idle ? Phase::Menu : before);
  machine.CloseMenuWindow();
  EXPECT_EQ(machine.phase(), before);
}

const auto kFeatureSpinRound = [](MachineState& s) {
  kFreeSpins(s);
  s.inround = true;  // an event point inside a free spin
};

INSTANTIATE_TEST_SUITE_P(
    Windows, MenuWindows,
    ::testing::Values(MenuCase{"OptionsWhenIdle", kIdle, MenuWindow::Options, true},
                      MenuCase{"PaytableWhenIdle", kIdle, MenuWindow::Paytable, true},
                      MenuCase{"AboutWhenIdle", kIdle, MenuWindow::About, true},
                      MenuCase{"OptionsInsideARound", kInRound, MenuWindow::Options, false},
                      MenuCase{"PaytableInsideAPaidRound", kInRound, MenuWindow::Paytable, true},
                      MenuCase{"PaytableInsideAFeatureSpin", kFeatureSpinRound, MenuWindow::Paytable, false},
                      MenuCase{"AboutInsideAFeatureSpin", kFeatureSpinRound, MenuWindow::About, false},
                      MenuCase{"AboutDuringFreeSpins", kFreeSpins, MenuWindow::About, false},
                      MenuCase{"PaytableBeforeTheFeatureWinIsTaken", kFeatureWon, MenuWindow::Paytable, false},
                      MenuCase{"OptionsWhileGambling", kGambling, MenuWindow::Options, false},
                      MenuCase{"AboutWhileGambling", kGambling, MenuWindow::About, false},
                      MenuCase{"AboutOverAnotherWindow", kMenuOpen, MenuWindow::About, false},
                      MenuCase{"OptionsOverAnotherWindow", kMenuOpen, MenuWindow::Options, false}),
    [](const auto& row) { return std::string(row.param.name); });

// The paytable opened at an event point of the spin that starts the feature:
// the feature's clock waits under the window and plays on once it has closed.
TEST_F(Guards, TheFeatureWaitsForAWindowOpenedAsItStarted) {
  s.bank = 500;
  s.wager = 10000;
  face.onEvents = [&] {
    if (s.menuwindows == 0 && s.freespins == 0) {
      EXPECT_TRUE(machine.OpenMenuWindow(MenuWindow::Paytable));
    }
  };
  random.Stops({1, 9, 1, 1, 1});
  machine.PressPlay(1);
  face.onEvents = nullptr;
  ASSERT_EQ(s.freespinsplayed, 1);
  RollWinCounter();
  ASSERT_TRUE(face.TimerOn(Timer::Timerrespin));
  face.Fire(machine, Timer::Timerrespin);  // no draw scripted: a free spin now would fail the test
  EXPECT_EQ(s.freespinsplayed, 1);
  EXPECT_TRUE(face.TimerOn(Timer::Timerrespin));
  machine.CloseMenuWindow();
  random.Stops({1, 1, 1});
  face.Fire(machine, Timer::Timerrespin);
  EXPECT_EQ(s.freespinsplayed, 2);
}

// TAKE WIN handled at the event point inside the feature's last roll: the
// feature is over, so no free-spin clock may be armed after it, and the space
// bar plays the next paid spin.
TEST_F(Guards, TakeWinInsideTheLastRollLeavesTheKeysOn) {
  s.bank = 500;
  s.wager = 10000;
  random.Stops({1, 9, 1, 1, 1}).Stops({1, 1, 1}).Stops({2, 2, 2}).Stops({1, 1, 1});
  machine.PressPlay(1);
  for (int spin = 2; spin <= 4; ++spin) {
    RollWinCounter();
    face.Fire(machine, Timer::Timerrespin);
  }
  ASSERT_EQ(machine.phase(), Phase::FeatureWon);
  face.onEvents = [&] { machine.TakeWin(); };
  RollWinCounter();
  face.onEvents = nullptr;
  EXPECT_EQ(machine.phase(), Phase::Idle);
  EXPECT_FALSE(face.TimerOn(Timer::Timerrespin));
  machine.Tick(Timer::Timerrespin);  // a tick already on its way changes nothing either
  EXPECT_TRUE(machine.KeysOn());
  random.Stops({1, 2, 3, 4, 5}).Keep(1);
  machine.PressKey(true);
  EXPECT_EQ(s.games, 2);
}

TEST_F(Guards, AKeyCountAtItsLimitStandsStill) {
  s.bank = 100;
  s.betperline = 1;
  s.keycount = 32767;
  machine.PressKey(true);
  machine.PressKey(false);
  EXPECT_EQ(s.keycount, 32767);
  EXPECT_EQ(s.games, 0);
}

// A key other than the space bar goes on to the control with the focus as a
// space, and only when the keys take it: a key turned away by the credit test,
// by an earlier press still in hand or by the machine's phase goes nowhere.
struct KeyOnCase {
  const char* name;
  std::function<void(MachineState&)> setUp;
  bool space;
  bool goesOn;
  int16_t keycount;
};

class KeysGoingOn : public Guards, public ::testing::WithParamInterface<KeyOnCase> {};

TEST_P(KeysGoingOn, ToTheFocusedControlOnlyWhenTaken) {
  s.bank = 100;
  s.betperline = 2;
  s.lines = 5;
  GetParam().setUp(s);
  const int32_t bank = s.bank;
  // No draw was scripted: a round that ran would fail on its first draw.
  EXPECT_EQ(machine.PressKey(GetParam().space), GetParam().goesOn);
  EXPECT_EQ(s.keycount, GetParam().keycount);
  EXPECT_EQ(s.games, 0);
  EXPECT_EQ(s.bank, bank);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeysGoingOn,
    ::testing::Values(
        KeyOnCase{"ALetterBetweenRounds", kIdle, false, true, 0},
        KeyOnCase{"TheSpaceBarBeforeAnyBet", [](MachineState& s) { s.betperline = 0; }, true, false, 1},
        KeyOnCase{"ALetterShortOfCredit", [](MachineState& s) { s.bank = 9; }, false, false, 0},
        KeyOnCase{"ALetterWhileAPressIsInHand", [](MachineState& s) { s.keycount = 1; }, false, false, 2},
        KeyOnCase{"ALetterWhileGambling", kGambling, false, false, 0},
        KeyOnCase{"ALetterDuringFreeSpins", kFreeSpins, false, false, 0},
        KeyOnCase{"ALetterBeforeTheFeatureWinIsTaken", kFeatureWon, false, false, 0},
        KeyOnCase{"ALetterUnderAMenuWindow", kMenuOpen, false, false, 0}),
    [](const ::testing::TestParamInfo<KeyOnCase>& row) { return std::string(row.param.name); });

// A step that cannot complete leaves every meter it would have moved as it was.
struct EdgeCase {
  const char* name;
  std::function<void(MachineState&)> setUp;
  std::function<void(ScriptedRandom&)> script;
  int32_t games, bank;  // after one press of play(1) from a credit of 100
  bool offer;
};

class MeterEdges : public Guards, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(MeterEdges, MoveTheMetersTogetherOrNotAtAll) {
  s.bank = 100;
  GetParam().setUp(s);
  GetParam().script(random);
  const MachineState before = s;
  machine.PressPlay(1);
  EXPECT_EQ(s.games - before.games, GetParam().games);
  EXPECT_EQ(s.bank, GetParam().bank);
  EXPECT_EQ(s.gambleoffer, GetParam().offer);
  // What left the credit went to the wager, what reached it was counted won.
  EXPECT_EQ(int64_t{before.bank} - s.bank, (int64_t{s.wager} - before.wager) - (int64_t{s.total} - before.total));
  // A spin that stood says what it paid, and a win no meter could hold leaves no line behind it.
  if (GetParam().games == 1) {
    const SpinOutcome& outcome = machine.outcome();
    EXPECT_EQ(outcome.win, s.total - before.total);
    int32_t lines = 0;
    for (const LineWin& line : outcome.lines) lines += line.coins;
    EXPECT_EQ(lines + outcome.heartPay, outcome.win);
  }
}

constexpr int32_t kLargest = std::numeric_limits<int32_t>::max();

INSTANTIATE_TEST_SUITE_P(
    Limits, MeterEdges,
    ::testing::Values(
        EdgeCase{"GamesFullRefusesTheSpin", [](MachineState& s) { s.games = kLargest; },
                 [](ScriptedRandom& r) { r.Stops({1, 2, 3, 4, 5}); }, 0, 100, false},
        EdgeCase{"TotalWonFullPaysNothing", [](MachineState& s) { s.total = kLargest - 4; },
                 [](ScriptedRandom& r) { r.Stops({1, 1, 10, 9, 10}).Keep(1); }, 1, 91, false},
        EdgeCase{"TotalWonWithRoomPays", [](MachineState& s) { s.total = kLargest - 5; },
                 [](ScriptedRandom& r) { r.Stops({1, 1, 10, 9, 10}).Keep(1); }, 1, 96, true}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(Guards, AFreshMachineCannotSpinForNothing) {
  RecordingCabinet fresh;
  ScriptedRandom none;
  Machine machine2(fresh, none);
  machine2.PressPlay(1);
  MachineDoor::State(machine2).lines = 0;
  MachineDoor::State(machine2).bank = 100;
  machine2.PressPlay(1);
  EXPECT_EQ(machine2.state().games, 0);
  EXPECT_EQ(machine2.state().bank, 100);
  EXPECT_EQ(fresh.sounds, (std::vector<std::string>{"sound106", "sound109", "sound106", "sound109"}));
}

TEST(ProjectedReturnOfNothingWagered, IsBoundedNotADivisionByZero) {
  EXPECT_EQ(ProjectedReturn(0, 0, 0), 0);
  EXPECT_EQ(ProjectedReturn(50, 9, 0), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(ProjectedReturn(-5000, 9, 0), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(ProjectedReturn(100, 9, 2080), 100);
}

// A source that gives one value for ever.
class ConstantRandom final : public RandomSource {
 public:
  explicit ConstantRandom(double u) : u_(u) {}
  double Uniform() override {
    ++draws;
    return u_;
  }
  int draws = 0;

 private:
  double u_;
};

class BrokenSources : public ::testing::TestWithParam<double> {};

TEST_P(BrokenSources, DrawInsideTheTablesAndEndTheRound) {
  ConstantRandom random(GetParam());
  for (int n : {1, 7, 22}) {
    const int outcome = random.Draw(n);
    EXPECT_GE(outcome, 1);
    EXPECT_LE(outcome, n);
  }
  NullCabinet face;
  Machine machine(face, random);
  machine.StartUp();
  MachineDoor::State(machine).bank = 1000;
  machine.PressPlay(1);
  for (int reel = 1; reel <= kReels; ++reel) {
    EXPECT_GE(machine.state().reelstop[reel], 1);
    EXPECT_LE(machine.state().reelstop[reel], kStops);
  }
  EXPECT_EQ(machine.state().games, 1);
  EXPECT_EQ(machine.phase(), machine.state().freespins > 0 ? Phase::FreeSpins : Phase::Idle);
}

INSTANTIATE_TEST_SUITE_P(Values, BrokenSources,
                         ::testing::Values(1.0, -0.5, std::nan(""), std::numeric_limits<double>::infinity(),
                                           std::nextafter(1.0, 0.0), 0.0));

TEST(ScriptedSource, FailsTheTestThatDrawsPastItsScript) {
  ScriptedRandom random;
  random.Stops({3});
  std::vector<std::string> failures;
  random.onOverdraw = [&](const char* message) { failures.emplace_back(message); };
  EXPECT_EQ(random.Draw(22), 3);
  EXPECT_EQ(random.Draw(22), 1);
  EXPECT_EQ(random.Overdrawn(), 1);
  EXPECT_EQ(failures.size(), 1u);
}

}  // namespace
}  // namespace varlo::testing
