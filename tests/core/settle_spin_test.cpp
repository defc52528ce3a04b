// Settling a spin: the line pays, the charge, the keep draw and the payout.
#include <algorithm>
#include <climits>

#include "core/win_lines.h"
#include "tests/support/machine_fixture.h"

namespace varlo::testing {
namespace {

using enum Symbol;

// One line setup: how many lines are played, which line gets the symbols, the five symbols from
// reel 1 to reel 5, and the pay and the number of paying cells expected for it.
struct LineCase {
  const char* name;
  int16_t lines;
  int line;
  std::array<Symbol, 5> symbols;
  int32_t win;  // at one coin a line
  int16_t wincount;
};

class LinePays : public MachineFixture, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LinePays, PaysEveryQualifyingSymbolOfThePlayedLines) {
  const LineCase& c = GetParam();
  s.lines = c.lines;
  // At 2 coins a line every expected pay doubles and the charge is 2 coins times the lines played,
  // so FiveVarlo on 9 lines ends with 1000 - 18 + 5000 = 5982.
  s.betperline = 2;
  s.bank = 1000;
  PutLine(c.line, {c.symbols[0], c.symbols[1], c.symbols[2], c.symbols[3], c.symbols[4]});
  // A keep draw of 1 lets any win stand, so the settle returns Stood and the pay is kept.
  random.Keep(1);
  EXPECT_EQ(MachineDoor::SettleSpin(machine), Settled::Stood);
  EXPECT_EQ(s.spinwin, 2 * c.win);
  const bool paid = c.win > 0;
  // winline and wincount are indexed by line number and stay 0 on a line that pays nothing.
  EXPECT_EQ(s.winline[c.line], paid ? c.line : 0);
  EXPECT_EQ(s.wincount[c.line], paid ? c.wincount : 0);
  EXPECT_EQ(s.bank, 1000 - 2 * c.lines + 2 * c.win);
  // The outcome holds the same pays: every one on the line set up, through its cells from reel 1.
  const SpinOutcome& outcome = machine.outcome();
  int32_t coins = 0;
  for (const LineWin& line : outcome.lines) {
    EXPECT_EQ(line.line, c.line);
    for (int reel = 1; reel <= kReels; ++reel)
      EXPECT_EQ(line.cells[static_cast<size_t>(reel - 1)], reel <= line.count ? LineCell(c.line, reel) : 0);
    coins += line.coins;
  }
  EXPECT_EQ(coins, 2 * c.win);
  EXPECT_EQ(outcome.win, 2 * c.win);
  EXPECT_EQ(outcome.lines.empty(), !paid);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LinePays,
    ::testing::Values(LineCase{"VarloOnReelOneOnly", 9, 1, {Varlo, Jack, Ten, Nine, King}, 1, 1},
                      LineCase{"VarloMissingReelTwo", 9, 4, {Varlo, Jack, Varlo, Varlo, Varlo}, 1, 1},
                      LineCase{"TwoRosesPayNothing", 9, 2, {Rose, Rose, Jack, Nine, King}, 0, 0},
                      LineCase{"TwoVarlo", 9, 3, {Varlo, Varlo, Jack, Nine, King}, 5, 2},
                      LineCase{"VarloMissingReelFour", 9, 5, {Varlo, Varlo, Varlo, Jack, Varlo}, 100, 3},
                      LineCase{"FiveVarlo", 9, 9, {Varlo, Varlo, Varlo, Varlo, Varlo}, 2500, 5},
                      LineCase{"WildJackJackQueenQueen", 9, 6, {Wild, Jack, Jack, Queen, Queen}, 1 + 5, 3},
                      LineCase{"ThreeWildsTwoTeddies", 9, 7,
                               {Wild, Wild, Wild, Teddy, Teddy},
                               100 + 400 + 15 + 10 + 10 + 10 + 10 + 5 + 5 + 5 + 5 + 2 + 2, 3},
                      LineCase{"FourEightsAndAHeart", 9, 8, {Eight, Eight, Eight, Eight, Heart}, 10, 4},
                      LineCase{"LineBeyondThePlayedLines", 1, 2, {Varlo, Varlo, Varlo, Varlo, Varlo}, 0, 0},
                      LineCase{"LastPlayedLine", 7, 7, {Seven, Seven, Seven, Ace, Ace}, 2, 3}),
    [](const auto& row) { return std::string(row.param.name); });

// Every settle here bets 1 coin a line from a credit of 500; the 491 credit and wager of 9 below
// show nine lines played.
class Settle : public MachineFixture {
 protected:
  void SetUp() override {
    s.betperline = 1;
    s.bank = 500;
  }
};

TEST_F(Settle, PaidSpinChargesTheBetAndCountsTheGame) {
  random.Stops({1, 1, 21, 18, 1}).Keep(5);  // no win: a spin without a win always stands
  machine.PressPlay(1);
  EXPECT_EQ(s.bank, 491);
  EXPECT_EQ(s.wager, 9);
  EXPECT_EQ(s.games, 1);
  EXPECT_EQ(s.total, 0);
  EXPECT_EQ(face.Caption({Widget::LABWIN}), "No Win");
  EXPECT_EQ(face.Caption({Widget::LABLAST}), "9");
  EXPECT_EQ(face.Caption({Widget::lbllastbet}), "$ 0.09");
  EXPECT_EQ(face.Caption({Widget::PANELBANK}), "491");
  EXPECT_EQ(face.Caption({Widget::Lblcredit}), "$ 4.91");
  EXPECT_FALSE(face.Enabled({Widget::doublebutton}));
  EXPECT_FALSE(face.TimerOn(Timer::Timer1));
  EXPECT_FALSE(face.TimerOn(Timer::Timerwincounter));
  // No draw is left over, so the keep draw is taken even on a spin that cannot win.
  EXPECT_EQ(random.Left(), 0u);
}

TEST_F(Settle, KeepDrawWithdrawsAWinAndTheReplacementChargesAgain) {
  // A win of 5 drawn 3 (withdrawn), then 6 (withdrawn), then a losing spin that stands.
  random.Stops({1, 1, 10, 9, 10}).Keep(3).Stops({1, 1, 10, 9, 10}).Keep(7).Stops({1, 1, 21, 18, 1}).Keep(4);
  machine.PressPlay(1);
  EXPECT_EQ(random.Left(), 0u);
  // Both withdrawn spins gave their charge back, so only the standing spin's 9 coins leave the
  // credit and only one game is counted.
  EXPECT_EQ(s.bank, 491);
  EXPECT_EQ(s.wager, 9);
  EXPECT_EQ(s.games, 1);
  EXPECT_EQ(s.total, 0);
  EXPECT_EQ(s.spinwin, 0);
  // Only the standing spin is shown: one reel animation, five stop clicks.
  EXPECT_EQ(face.sounds, (std::vector<std::string>{"sound106", "sound107", "sound107", "sound107", "sound107",
                                                   "sound107"}));
  // The reels rest where the third, standing spin stopped them.
  EXPECT_EQ(s.reelstop[3], 21);
  EXPECT_EQ(face.Logged("caption LABLAST=9").size(), 3u);  // charged three times, reversed twice
}

TEST_F(Settle, KeepDrawOfOneOrTwoLetsTheWinStand) {
  for (int keep : {1, 2}) {
    random.Stops({1, 1, 10, 9, 10}).Keep(keep);
    const int32_t bank = s.bank;
    machine.PressPlay(1);
    EXPECT_EQ(s.spinwin, 5);
    EXPECT_EQ(s.bank, bank - 9 + 5);
    EXPECT_EQ(s.winline[1], 1);
    EXPECT_EQ(s.wincount[1], 3);
    EXPECT_TRUE(face.Enabled({Widget::doublebutton}));
    EXPECT_TRUE(face.TimerOn(Timer::Timer1));
    EXPECT_TRUE(face.TimerOn(Timer::Timerwincounter));
    EXPECT_EQ(face.sounds.back(), "sound101");
  }
  // Two standing wins of 5 make the total 10 and the games 2.
  EXPECT_EQ(s.total, 10);
  EXPECT_EQ(s.games, 2);
}

TEST_F(Settle, TheMeterShowsTheCreditBeforeTheWinUntilTheReelsStop) {
  random.Stops({1, 1, 10, 9, 10}).Keep(1);
  machine.PressPlay(1);
  // The credit caption during the animation is the charged credit; the win is added after it.
  const auto& log = face.log;
  const auto firstStrip = std::find_if(log.begin(), log.end(), [](const std::string& e) { return e.starts_with("strip"); });
  // Searching back from the first strip entry finds the 491 caption, showing the charged credit
  // was on the meter while the reels moved; after the stop it reads 491 + 5 = 496.
  const auto lastCreditBefore = std::find(std::make_reverse_iterator(firstStrip), log.rend(), "caption PANELBANK=491");
  EXPECT_NE(lastCreditBefore, log.rend());
  EXPECT_EQ(face.Caption({Widget::PANELBANK}), "496");
}

TEST_F(Settle, WildInViewStartsItsAnimation) {
  // Stop 13 of reel 1 shows Wild in its top row, which puts a Wild in view.
  random.Stops({13, 3, 3, 3, 3}).Keep(1);
  machine.PressPlay(1);
  EXPECT_TRUE(face.TimerOn(Timer::Timer4));
}

TEST_F(Settle, AChargeTheWagerCannotHoldIsNotTakenAtAll) {
  // The wager meter is full: the bet cannot be booked, so it does not leave the
  // credit either, the spin is not counted, and nothing is drawn past the reels.
  s.wager = INT32_MAX - 3;
  random.Stops({1, 1, 10, 9, 10});
  machine.PressPlay(1);
  EXPECT_EQ(s.wager, INT32_MAX - 3);
  EXPECT_EQ(s.bank, 500);
  EXPECT_EQ(s.games, 0);
  EXPECT_EQ(s.total, 0);
  // sound109 is the same refusal sound the sound table expects when the credit cannot cover the
  // bet.
  EXPECT_EQ(face.sounds.back(), "sound109");
}

struct SoundCase {
  int32_t win;
  std::optional<Sound> sound;
};
class WinSounds : public ::testing::TestWithParam<SoundCase> {};
TEST_P(WinSounds, BySizeOfTheWin) { EXPECT_EQ(WinSound(GetParam().win), GetParam().sound); }
// The bands the cases mark out: 0 plays nothing, 1 to 20 sound101, 21 to 45 sound102, 46 to 449
// sound111, and 450 and above sound105.
INSTANTIATE_TEST_SUITE_P(Thresholds, WinSounds,
                         ::testing::Values(SoundCase{0, std::nullopt}, SoundCase{1, Sound::sound101},
                                           SoundCase{20, Sound::sound101}, SoundCase{21, Sound::sound102},
                                           SoundCase{45, Sound::sound102}, SoundCase{46, Sound::sound111},
                                           SoundCase{449, Sound::sound111}, SoundCase{450, Sound::sound105},
                                           SoundCase{25000, Sound::sound105}));

}  // namespace
}  // namespace varlo::testing
