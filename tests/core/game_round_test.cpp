// The line buttons and the play buttons: bet choice, credit test, locking, a round.
#include "tests/support/machine_fixture.h"

namespace varlo::testing {
namespace {

class GameRound : public MachineFixture {};

TEST_F(GameRound, RefusedBetShowsThePanelAndSpinsNothing) {
  s.bank = 8;
  s.featurewin = 40;
  s.atrisk = 12;
  s.featuretotal = 3;
  s.rolled = 7;
  face.SetTimer(Timer::Timer1, true);
  face.SetTimer(Timer::Timer2, true);
  face.SetTimer(Timer::Timer4, true);
  face.SetEnabled({Widget::COINSIN}, false);
  machine.PressPlay(1);
  EXPECT_EQ(face.sounds, (std::vector<std::string>{"sound106", "sound109"}));
  EXPECT_TRUE(face.Visible({Widget::SSPanel1}));
  EXPECT_EQ(face.Caption({Widget::SSPanel1}), "");
  EXPECT_TRUE(face.Enabled({Widget::COINSIN}));
  EXPECT_EQ(s.betperline, 1);
  EXPECT_EQ(s.bank, 8);
  EXPECT_EQ(s.games, 0);
  EXPECT_EQ(s.featurewin + s.atrisk + s.featuretotal + s.rolled, 0);
  EXPECT_FALSE(face.TimerOn(Timer::Timer1));
  EXPECT_FALSE(face.TimerOn(Timer::Timer2));
  EXPECT_FALSE(face.TimerOn(Timer::Timer4));
  EXPECT_TRUE(face.Logged("strip").empty());

  machine.CoinIn();
  EXPECT_FALSE(face.Visible({Widget::SSPanel1}));
}

TEST_F(GameRound, ABetEqualToTheCreditSpins) {
  s.bank = 90;
  random.Stops({1, 1, 21, 18, 1}).Keep(3);
  machine.PressPlay(5);
  EXPECT_EQ(s.betperline, 10);
  EXPECT_EQ(s.bank, 0);
  EXPECT_EQ(face.Caption({Widget::LABLAST}), "90");
  EXPECT_EQ(face.Caption({Widget::lbllastbet}), "$ 0.9");
}

TEST_F(GameRound, ButtonsAreLockedWhileTheRoundRunsAndGivenBackAfter) {
  s.bank = 100;
  std::vector<bool> lockedAtEachPause;
  face.onEvents = [&] {
    bool locked = !face.Enabled({Widget::COINSIN});
    for (int i = 1; i <= 5; ++i) locked = locked && !face.Enabled(Play(i)) && !face.Enabled(Payline(i));
    lockedAtEachPause.push_back(locked);
  };
  random.Stops({1, 1, 21, 18, 1}).Keep(1);
  machine.PressPlay(2);
  // Three pauses in the reels' preparation, one before the animation, one after the win sound, one at the end.
  ASSERT_EQ(lockedAtEachPause.size(), 6u);
  for (bool locked : lockedAtEachPause) EXPECT_TRUE(locked);
  EXPECT_TRUE(face.Enabled({Widget::COINSIN}));
  for (int i = 1; i <= 5; ++i) EXPECT_TRUE(face.Enabled(Play(i)) && face.Enabled(Payline(i)));
  EXPECT_EQ(face.Caption({Widget::Lblwin}), " ");
  EXPECT_TRUE(face.Visible({Widget::doublebutton}));
}

struct PaylineCase {
  int button;
  int16_t lines;
};
class Paylines : public GameRound, public ::testing::WithParamInterface<PaylineCase> {};
TEST_P(Paylines, MarkersLightThePlayedLines) {
  face.SetVisible(Flasher(8), true);
  face.SetTimer(Timer::Timer1, true);
  machine.PressPayline(GetParam().button);
  EXPECT_EQ(s.lines, GetParam().lines);
  for (int i = 1; i <= kLines; ++i) {
    const int16_t picture = static_cast<int16_t>(i <= GetParam().lines ? i : i + 9);
    EXPECT_EQ(face[Marker(i)].picture, (Picture{PictureList::imglinmarks, picture})) << i;
    EXPECT_EQ(face[Marker(i + 9)].picture, (Picture{PictureList::imglinmarks, picture})) << i;
  }
  EXPECT_FALSE(face.Visible(Flasher(8)));
  EXPECT_TRUE(face.TimerOn(Timer::Timer1));  // the win display goes on
  EXPECT_TRUE(face.sounds.empty());
  EXPECT_TRUE(face.Logged("strip").empty());
}
INSTANTIATE_TEST_SUITE_P(Buttons, Paylines,
                         ::testing::Values(PaylineCase{1, 1}, PaylineCase{2, 3}, PaylineCase{3, 5}, PaylineCase{4, 7},
                                           PaylineCase{5, 9}));

// Ten paid spins from a fixed script: every charge, withdrawal and payout lands in the meters.
TEST_F(GameRound, TenScriptedSpinsGiveTheExpectedMeters) {
  s.bank = 500;
  const struct {
    std::array<int, 5> stops;
    int keep;
  } script[] = {
      {{1, 1, 21, 18, 1}, 4},   // no win
      {{1, 1, 10, 9, 10}, 1},   // wins 5 at one coin, stands
      {{1, 1, 10, 9, 10}, 5},   // wins, withdrawn ...
      {{1, 1, 21, 18, 1}, 1},   // ... replaced by a losing spin
      {{17, 20, 4, 17, 13}, 2}, // five Varlo across the middle (lines 8, 9 share reel 1's Varlo), stands
      {{1, 1, 20, 20, 19}, 6},  // wins, withdrawn ...
      {{1, 1, 20, 20, 19}, 2},  // ... the replacement wins and stands
      {{10, 12, 16, 16, 5}, 7}, // no win
      {{10, 13, 8, 4, 7}, 3},   // no win
      {{1, 1, 5, 12, 16}, 1},   // wins, stands
      {{1, 12, 9, 14, 22}, 1},  // no win
      {{1, 1, 11, 15, 10}, 2},  // wins, stands
  };
  for (const auto& spin : script) {
    random.Stops({spin.stops[0], spin.stops[1], spin.stops[2], spin.stops[3], spin.stops[4]});
    random.Keep(spin.keep);
  }
  const int bets[] = {1, 1, 1, 2, 2, 1, 1, 1, 1, 1};
  for (int bet : bets) machine.PressPlay(bet);
  EXPECT_EQ(random.Left(), 0u);
  EXPECT_EQ(s.games, 10);
  EXPECT_EQ(s.wager, 9 * (1 + 1 + 1 + 2 + 2 + 1 + 1 + 1 + 1 + 1));
  EXPECT_EQ(s.total, 5 + (2500 + 1 + 1) * 2 + 5 * 2 + 5 + 2);
  EXPECT_EQ(s.bank, 500 - s.wager + s.total);
  EXPECT_EQ(face.Caption({Widget::PANELBANK}), FormatCoins(s.bank));
}

}  // namespace
}  // namespace varlo::testing

namespace varlo::testing {
namespace {

// Another language for the cabinet is another set of words for the show: the machine plays the same.
TEST(ShowWordsGiven, AreTheWordsTheFaceShows) {
  ShowWords words;
  words.currentPlayer = "Joueur : ";
  words.goodLuck = "Bonne chance";
  words.noWin = "Perdu";
  RecordingCabinet face;
  ScriptedRandom random;
  Machine machine(face, random, {}, words);
  MachineDoor::State(machine).bank = 100;
  MachineDoor::State(machine).currentplayer = "Ana";
  machine.StartUp();
  EXPECT_EQ(face.Caption({Widget::varlo}), "Joueur : Ana");
  std::vector<std::string> during;
  face.onEvents = [&] { during.push_back(face.Caption({Widget::LABWIN})); };
  random.Stops({1, 1, 21, 18, 1}).Keep(4);  // nothing on nine lines
  machine.PressPlay(1);
  ASSERT_FALSE(during.empty());
  EXPECT_EQ(during.front(), "Bonne chance");
  EXPECT_EQ(face.Caption({Widget::LABWIN}), "Perdu");
  EXPECT_EQ(MachineDoor::State(machine).bank, 91);
}

}  // namespace
}  // namespace varlo::testing
