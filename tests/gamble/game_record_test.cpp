// The record of each game, as a scripted session plays it: the machine hands
// over one record per game as it ends, with exactly what the player saw. The
// expected records are written out from the pay table by hand: nine lines at a
// coin, Jacks on the middle row pay 5, two Hearts pay twice the bet, three five times.
#include <vector>

#include "tests/gamble/gamble_fixture.h"

namespace varlo::testing {
namespace {

using Held = OneBased<int16_t, kReels>;
constexpr Held kNone{};
constexpr Held kHeartsOn12{{1, 1, 0, 0, 0}};
constexpr Held kHeartsOn124{{1, 1, 0, 1, 0}};

// `hearts` Hearts paying `heartPay`, and the free spins still to come that the spin started or restored.
SpinOutcome Spin(bool free, Held stops, Held held, int32_t win, int32_t heartPay, std::vector<LineWin> lines = {},
                 int16_t hearts = 0, int16_t awarded = 0) {
  return {free, stops, held, std::move(lines), heartPay, win, hearts, awarded};
}

// Three Jacks on line 1, the middle row: cells 2, 5 and 8.
const LineWin kJacks{1, Symbol::Jack, 3, {2, 5, 8, 0, 0}, 5};

class Records : public GambleFixture, public GameListener {
 protected:
  Records() { machine.Listen(this); }
  void GameRecorded(const GameRecord& game) override { games.push_back(game); }
  void PlayerChanged() override { ++playerChanges; }

  std::vector<GameRecord> games;
  int playerChanges = 0;
};

TEST_F(Records, AScriptedSessionGivesOneRecordPerGame) {
  s.bank = 1000;
  s.wager = 10000;  // a long history, so the return cap lets the feature's trigger stand

  random.Stops({1, 2, 3, 4, 5}).Keep(1);  // a losing spin: a whole game at once
  machine.PressPlay(1);
  ASSERT_EQ(games.size(), 1u);

  WinSpin(1);  // a win of 5: its game lasts while the win may be gambled
  EXPECT_EQ(games.size(), 1u);

  // A win withdrawn by the keep draw and its replacement: one game, the replacement's.
  random.Stops({1, 1, 10, 9, 10}).Keep(3).Stops({1, 2, 3, 4, 5}).Keep(1);
  machine.PressPlay(1);
  ASSERT_EQ(games.size(), 3u);

  // The feature with a retrigger on its fourth spin, taken, then gambled twice and taken.
  random.Stops({1, 9, 1, 1, 1}).Stops({1, 1, 1}).Stops({2, 2, 2}).Stops({3, 5, 10});
  random.Stops({1, 1}).Stops({2, 2}).Stops({4, 4});
  machine.PressPlay(1);
  while (machine.phase() == Phase::FreeSpins) {
    RollWinCounter();
    face.Fire(machine, Timer::Timerrespin);
  }
  machine.TakeWin();
  EXPECT_EQ(games.size(), 3u);
  machine.EnterGamble();
  Card(1);
  machine.Guess(GambleGuess::Red);  // hearts: right
  Card(3);
  machine.Guess(GambleGuess::Red);  // diamonds: right
  machine.TakeGamble();
  ASSERT_EQ(games.size(), 4u);

  // A win gambled on red and lost to a club.
  WinSpin(1);
  machine.EnterGamble();
  Card(2);
  machine.Guess(GambleGuess::Red);
  ASSERT_EQ(games.size(), 5u);

  const std::vector<GameRecord> expected = {
      {1, 9, 1, 9, {Spin(false, {{1, 2, 3, 4, 5}}, kNone, 0, 0)}, 0, 0, 0, {}, GambleEnd::NotPlayed, 1000, 991, 0, 0},
      {2, 9, 1, 9, {Spin(false, {{1, 1, 10, 9, 10}}, kNone, 5, 0, {kJacks})}, 0, 0, 0, {}, GambleEnd::NotPlayed,
       991, 987, 0, 5},
      {3, 9, 1, 9, {Spin(false, {{1, 2, 3, 4, 5}}, kNone, 0, 0)}, 0, 0, 0, {}, GambleEnd::NotPlayed, 987, 978, 5, 5},
      {4, 9, 1, 9,
       {Spin(false, {{1, 9, 1, 1, 1}}, kNone, 18, 18, {}, 2, 3), Spin(true, {{1, 9, 1, 1, 1}}, kHeartsOn12, 18, 18, {}, 2),
        Spin(true, {{1, 9, 2, 2, 2}}, kHeartsOn12, 18, 18, {}, 2),
        Spin(true, {{1, 9, 3, 5, 10}}, kHeartsOn12, 45, 45, {}, 3, 3),  // the retrigger
        Spin(true, {{1, 9, 1, 5, 1}}, kHeartsOn124, 45, 45, {}, 3), Spin(true, {{1, 9, 2, 5, 2}}, kHeartsOn124, 45, 45, {}, 3),
        Spin(true, {{1, 9, 4, 5, 4}}, kHeartsOn124, 45, 45, {}, 3)},
       6, 234, 234,
       {{GambleGuess::Red, 1, true, 234, 468}, {GambleGuess::Red, 3, true, 468, 936}},
       GambleEnd::Taken,
       978, 978 - 9 + 936, 5, 5 + 234 + 702},
      {5, 9, 1, 9, {Spin(false, {{1, 1, 10, 9, 10}}, kNone, 5, 0, {kJacks})}, 0, 0, 5,
       {{GambleGuess::Red, 2, false, 5, 0}}, GambleEnd::Lost, 1905, 1905 - 9, 941, 941},
  };
  ASSERT_EQ(games.size(), expected.size());
  for (size_t i = 0; i < games.size(); ++i) EXPECT_EQ(games[i], expected[i]) << "game " << i + 1;
  // What each game paid in all is what its meters say: no credit moved between rounds here.
  const std::vector<int64_t> paid = {0, 5, 0, 936, 0};
  for (size_t i = 0; i < games.size(); ++i) {
    EXPECT_EQ(games[i].Paid(), paid[i]) << "game " << i + 1;
    EXPECT_EQ(games[i].Paid(), games[i].creditAfter - games[i].creditBefore + games[i].bet) << "game " << i + 1;
  }
}

// A spin refused at its charge (its bet collected at an event point) was no game.
TEST_F(Records, ARefusedSpinIsNoGame) {
  s.bank = 9;
  face.onEvents = [this, done = false]() mutable {
    if (!done) machine.Collect();
    done = true;
  };
  random.Stops({1, 2, 3, 4, 5});
  machine.PressPlay(1);
  EXPECT_TRUE(games.empty());
  EXPECT_EQ(s.games, 0);
}

// Another player's record taken in ends the story of the one before.
TEST_F(Records, TakingAnotherPlayerTellsTheListener) {
  MachineState other = s;
  other.bank = 77;
  other.currentplayer = "Sam";
  EXPECT_TRUE(machine.TakePlayer(other));
  EXPECT_EQ(playerChanges, 1);
  EXPECT_EQ(s.bank, 77);
  EXPECT_EQ(s.currentplayer, "Sam");
}

// A game ends with the meters as it left them, before the command that ended it moved any.
TEST_F(Records, AGameEndedByCreditInOrOutEndsWithTheMetersItLeft) {
  for (const bool quick : {true, false}) {
    games.clear();
    s.bank = 1000;
    WinSpin(1);  // 1000 - 9 + 5, the win on offer
    if (quick) machine.QuickCredit();
    else machine.Collect();
    ASSERT_EQ(games.size(), 1u) << (quick ? "quick credit" : "collect");
    EXPECT_EQ(games.back().creditAfter, 996) << (quick ? "quick credit" : "collect");
    EXPECT_EQ(s.bank, quick ? 5996 : 0);
  }
}

// While a win is on offer its game is open: no other player may come in to stake it, nor the
// meters be emptied under it. Taking the same player in again leaves their games theirs.
TEST_F(Records, NoPlayerComesInWhileAWinIsOnOffer) {
  s.bank = 100;
  WinSpin(1);
  MachineState other = s;
  other.bank = 77;
  EXPECT_FALSE(machine.TakePlayer(other));
  EXPECT_FALSE(machine.ClearPlayerMeters());
  EXPECT_EQ(s.bank, 96);
  EXPECT_EQ(playerChanges, 0);
  EXPECT_TRUE(machine.MayStakeWin());

  machine.WithdrawGambleOffer();
  EXPECT_TRUE(machine.TakePlayer(s, true));
  EXPECT_EQ(playerChanges, 0);
  EXPECT_TRUE(machine.TakePlayer(other));
  EXPECT_EQ(playerChanges, 1);
}

// A menu window that does not exist is refused, inside a round as between rounds.
TEST_F(Records, NoWindowThatDoesNotExistOpens) {
  s.bank = 100;
  std::vector<bool> opened;
  face.onEvents = [&] { opened.push_back(machine.OpenMenuWindow(static_cast<MenuWindow>(9))); };
  random.Stops({1, 2, 3, 4, 5}).Keep(1);
  machine.PressPlay(1);
  ASSERT_FALSE(opened.empty());
  for (const bool open : opened) EXPECT_FALSE(open);
  EXPECT_FALSE(machine.OpenMenuWindow(static_cast<MenuWindow>(4)));
  EXPECT_EQ(s.menuwindows, 0);
  EXPECT_EQ(machine.phase(), Phase::Idle);
}

}  // namespace
}  // namespace varlo::testing
