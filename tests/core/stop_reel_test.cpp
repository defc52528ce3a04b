// Choosing stops and reading the window: symbol window sums, Heart and Wild markers, holds.
#include "core/symbol_window.h"
#include "tests/support/machine_fixture.h"

namespace varlo::testing {
namespace {

// Gives each test the machine state `s`, the queued stops in `random` and the display `face`, plus
// helpers that read the symbol window back out of `s.linesymbols`.
class StopReels : public MachineFixture {
 protected:
  // Runs the five reel stops (not the settling) for the given stops of the unheld reels.
  void Stop(std::initializer_list<int> stops) {
    // Queue the draws before stopping, one for each reel that is not held, in reel order.
    random.Stops(stops);
    // Only the stop step runs, so the tests can read the window and markers before any win is
    // settled.
    MachineDoor::StopReels(machine);
  }
  // Whether a symbol window sum counts reel r: the subset of reel codes with that sum holds it.
  static bool HasReel(int sum, int reel) {
    // Tries all 32 subsets of the five reels, and the lowest mask whose codes add up to `sum`
    // decides. A sum of 0 matches the empty mask at once, so it counts no reel.
    for (unsigned mask = 0; mask < 32; ++mask) {
      int total = 0;
      for (int r = 0; r < kReels; ++r)
        if (mask & (1u << r)) total += kReelCode[static_cast<size_t>(r)];
      // Bit r stands for reel r + 1, because `reel` counts from 1.
      if (total == sum) return (mask >> (reel - 1)) & 1u;
    }
    // The failure is not fatal: the test goes on and the reel reads as absent.
    ADD_FAILURE() << sum << " is no sum of reel codes";
    return false;
  }
  // The window is built afresh from `s.linesymbols` on every call, so it always shows the last
  // stop.
  SymbolWindow Window() const { return SymbolWindowOf(s.linesymbols); }
  // The row is the symbol's line-symbol row and the column is the line number, counted from 1.
  int16_t Sum(Symbol symbol, int line) const { return Window()[static_cast<size_t>(LineSymbolRow(symbol))][line]; }
};

TEST_F(StopReels, HeartOnReelOneTopRow) {
  Stop({1, 3, 1, 1, 1});
  // Reel 1's Heart is recorded with code 8 and, being in the top cell, cell number 1.
  EXPECT_EQ(s.heartcode[1], 8);
  EXPECT_EQ(s.heartcell[1], 1);
  // Reel 1 shows Heart / Jack / Seven: the Heart's lines 2, 4, 6 get nothing from reel 1.
  for (int line : {2, 4, 6})
    for (int row = 0; row < kLineSymbolCount; ++row) EXPECT_FALSE(HasReel(Window()[static_cast<size_t>(row)][line], 1));
  for (int line : {1, 8, 9}) EXPECT_TRUE(HasReel(Sum(Symbol::Jack, line), 1));
  for (int line : {3, 5, 7}) EXPECT_TRUE(HasReel(Sum(Symbol::Seven, line), 1));
}

TEST_F(StopReels, WildOnReelTwoCountsForEverySymbolOfItsLines) {
  // Reels 1, 3, 4 and 5 sit at stop 3, which the all-3 case below shows has no Heart, so reel 2
  // alone sets the markers.
  Stop({3, 2, 3, 3, 3});
  EXPECT_EQ(s.wildcell[2], 6);
  // A Wild adds reel 2's code to every symbol row of the lines through its cell, not only to one
  // symbol's row.
  for (int row = 0; row < kLineSymbolCount; ++row)
    for (int line : {2, 6, 8}) EXPECT_TRUE(HasReel(Window()[static_cast<size_t>(row)][line], 2)) << row << " " << line;
}

TEST_F(StopReels, ReelThreeAtStopElevenSetsBothMarkers) {
  // Stop 11 on reel 3 shows a Wild and a Heart at once, so one reel fills both marker arrays.
  Stop({3, 3, 11, 3, 3});
  EXPECT_EQ(s.wildcell[3], 7);
  EXPECT_EQ(s.heartcell[3], 9);
  EXPECT_EQ(s.heartcode[3], 6);
}

struct HeartSetCase {
  std::array<int, 5> stops;
  int16_t heartsum;
};
class HeartSets : public StopReels, public ::testing::WithParamInterface<HeartSetCase> {};
// `heartsum` adds up the codes of the reels that show a Heart.
TEST_P(HeartSets, SumNamesTheReelsWithAHeart) {
  const auto& stops = GetParam().stops;
  Stop({stops[0], stops[1], stops[2], stops[3], stops[4]});
  EXPECT_EQ(s.heartsum, GetParam().heartsum);
}
// The last case, every reel at stop 3, gives 0 because no Heart shows.
INSTANTIATE_TEST_SUITE_P(Stops, HeartSets,
                         ::testing::Values(HeartSetCase{{1, 9, 1, 1, 1}, 15}, HeartSetCase{{22, 7, 3, 3, 8}, 35},
                                           HeartSetCase{{21, 8, 12, 6, 9}, 51}, HeartSetCase{{2, 8, 12, 6, 9}, 43},
                                           HeartSetCase{{3, 3, 3, 3, 3}, 0}));

TEST_F(StopReels, VarloAcrossTheMiddleSumsToFiftyOne) {
  Stop({17, 20, 4, 17, 13});
  EXPECT_EQ(Sum(Symbol::Varlo, 1), 51);
  EXPECT_EQ(Sum(Symbol::Varlo, 2), 0);
}

TEST_F(StopReels, WildOnReelOneGivesEightToEveryRowOfItsLines) {
  Stop({13, 3, 3, 3, 3});
  EXPECT_EQ(s.wildcell[1], 1);
  for (int row = 0; row < kLineSymbolCount; ++row)
    for (int line : {2, 4, 6}) EXPECT_TRUE(HasReel(Window()[static_cast<size_t>(row)][line], 1)) << row << " " << line;
  // Reel 1's middle Eight and bottom Queen stay on their own rows.
  EXPECT_TRUE(HasReel(Sum(Symbol::Eight, 1), 1));
  EXPECT_FALSE(HasReel(Sum(Symbol::Jack, 1), 1));
}

struct HoldCase {
  std::array<int16_t, 5> held;
  int draws;  // reels that draw a new stop
};
class Holds : public StopReels, public ::testing::WithParamInterface<HoldCase> {};
TEST_P(Holds, HeldReelsKeepTheirStops) {
  for (int reel = 1; reel <= kReels; ++reel) {
    // Every reel starts at stop 4, so a reel that kept its stop is told apart from one that drew
    // 17.
    s.reelstop[reel] = 4;
    s.reelheld[reel] = GetParam().held[static_cast<size_t>(reel - 1)];
  }
  // Queue exactly as many draws as reels are expected to move. The check that none are left then
  // proves that held reels took no draw.
  for (int i = 0; i < GetParam().draws; ++i) random.Stops({17});
  MachineDoor::StopReels(machine);
  EXPECT_EQ(random.Left(), 0u);
  for (int reel = 1; reel <= kReels; ++reel) {
    // Reels 1 and 2 keep their stops only when both are held. {1, 0, 0, 0, 0} therefore still
    // draws all five reels.
    const bool held = reel <= 2 ? GetParam().held[0] + GetParam().held[1] == 2 : GetParam().held[static_cast<size_t>(reel - 1)] == 1;
    EXPECT_EQ(s.reelstop[reel], held ? 4 : 17) << reel;
  }
}
INSTANTIATE_TEST_SUITE_P(Sets, Holds,
                         ::testing::Values(HoldCase{{0, 0, 0, 0, 0}, 5}, HoldCase{{1, 0, 0, 0, 0}, 5},
                                           HoldCase{{1, 1, 0, 0, 0}, 3}, HoldCase{{1, 1, 1, 0, 1}, 1},
                                           HoldCase{{0, 0, 1, 0, 0}, 4}));

TEST_F(StopReels, StripsComeToRestAtTheStops) {
  s.bank = 100;
  random.Stops({1, 22, 11, 5, 16}).Keep(1);
  // A whole played game, from bet to settling, with the bank from the line above paying the bet.
  machine.PressPlay(1);
  ASSERT_EQ(s.games, 1);
  const int stops[] = {1, 22, 11, 5, 16};
  for (int reel = 1; reel <= kReels; ++reel) {
    EXPECT_EQ(s.reelstop[reel], stops[reel - 1]);
    // Each strip's offset is -1500 per stop, so stop 22 comes to rest at -33000.
    EXPECT_EQ(face.strips[reel], -1500 * stops[reel - 1]) << reel;
  }
}

TEST_F(StopReels, PrepareSpinClearsTheLastSpin) {
  // A first spin leaves markers and a Heart sum behind, which the second spin must clear.
  Stop({22, 8, 11, 6, 9});
  s.spinwin = 99;
  face.SetVisible({Widget::SSPanel1}, true);
  face.SetVisible(Flasher(4), true);
  face.SetTimer(Timer::Timer1, true);
  face.SetTimer(Timer::Timerrespin, true);
  // The second stop runs the preparation again, which should undo everything set above.
  Stop({3, 3, 3, 3, 3});
  EXPECT_EQ(s.spinwin, 0);
  EXPECT_EQ(s.heartsum, 0);
  EXPECT_EQ(s.heartcell, (OneBased<int16_t, 5>{}));
  EXPECT_EQ(s.wildcell, (OneBased<int16_t, 5>{}));
  EXPECT_FALSE(face.Visible({Widget::SSPanel1}));
  EXPECT_FALSE(face.Visible(Flasher(4)));
  EXPECT_EQ(face[Flasher(4)].picture, kEmptyCell);
  EXPECT_FALSE(face.TimerOn(Timer::Timer1));
  EXPECT_FALSE(face.TimerOn(Timer::Timerrespin));
  EXPECT_EQ(face.Logged("events").size(), 6u);  // three times in each PrepareSpin
}

}  // namespace
}  // namespace varlo::testing
