// The simulated players: their play through the null face is the game's own,
// their figures do not depend on the threads, and without the regulation they
// meet the exact count of the cycle.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/recording_cabinet.h"
#include "tools/odds/par_sheet.h"
#include "tools/odds/simulation.h"
#include "tests/support/machine_door.h"

namespace varlo::odds {
namespace {

using testing::RecordingCabinet;

// Plays as the game window does: the play button, then every timer tick the
// round leaves running until the machine waits for the player again.
PlayerResult PlayLikeTheWindow(const PlayerOptions& options, uint64_t seed) {
  RecordingCabinet face;
  SeededRandom random(seed);
  Machine machine(face, random, options.regulation);
  MachineState& s = varlo::testing::MachineDoor::State(machine);
  machine.PressPayline(LineButton(options.lines));
  PlayerResult result;
  for (int64_t spin = 1; spin <= options.spins; ++spin) {
    face.ClearLog();
    s.bank = 1'000'000'000;
    machine.PressPlay(PlayButtonForBet(options.betperline));
    if (s.spinwin > 0) ++result.hits;
    if (s.freespins > 0) ++result.features;
    for (int tick = 0; tick < 100000; ++tick) {
      if (face.Fire(machine, Timer::Timerwincounter)) continue;
      if (face.Fire(machine, Timer::Timerrespin)) {
        ++result.freeSpins;
        if (s.freespinsplayed == 1) ++result.retriggers;
        continue;
      }
      break;
    }
    if (s.freespins > 0) {
      EXPECT_EQ(s.freespinsplayed, s.freespins);
      result.featureWin += s.featuretotal;
      machine.TakeWin();
    }
    PlayGamble(machine, options.gamble, result);
    if (spin % 500 == 0) result.checkpoints.push_back({spin, s.wager, s.total});
  }
  result.spins = s.games;
  result.wager = s.wager;
  result.won = s.total;
  return result;
}

void ExpectSamePlay(const PlayerResult& a, const PlayerResult& b) {
  EXPECT_EQ(a.spins, b.spins);
  EXPECT_EQ(a.wager, b.wager);
  EXPECT_EQ(a.won, b.won);
  EXPECT_EQ(a.hits, b.hits);
  EXPECT_EQ(a.features, b.features);
  EXPECT_EQ(a.retriggers, b.retriggers);
  EXPECT_EQ(a.freeSpins, b.freeSpins);
  EXPECT_EQ(a.featureWin, b.featureWin);
  EXPECT_EQ(a.gambles, b.gambles);
  EXPECT_EQ(a.gambleStaked, b.gambleStaked);
  EXPECT_EQ(a.gambleTaken, b.gambleTaken);
  EXPECT_EQ(a.gambleLost, b.gambleLost);
  ASSERT_EQ(a.checkpoints.size(), b.checkpoints.size());
  for (size_t i = 0; i < a.checkpoints.size(); ++i) {
    EXPECT_EQ(a.checkpoints[i].wager, b.checkpoints[i].wager) << a.checkpoints[i].spins;
    EXPECT_EQ(a.checkpoints[i].won, b.checkpoints[i].won) << a.checkpoints[i].spins;
  }
}

struct PathCase {
  const char* name;
  int lines, betperline;
  bool regulated;
  GamblePolicy gamble = {};
};

class NullFace : public ::testing::TestWithParam<PathCase> {};

TEST_P(NullFace, PlaysTheSameSpinsAsTheGameWindow) {
  PlayerOptions options;
  options.lines = GetParam().lines;
  options.betperline = GetParam().betperline;
  options.spins = 4000;
  options.regulation = {GetParam().regulated, GetParam().regulated};
  options.gamble = GetParam().gamble;
  for (int64_t n = 500; n <= options.spins; n += 500) options.checkpoints.push_back(n);
  const PlayerResult window = PlayLikeTheWindow(options, 99);
  SeededRandom random(99);
  const PlayerResult null = PlayPlayer(options, random);
  ExpectSamePlay(window, null);
  // The comparison covers features and their retriggers, not only plain spins.
  EXPECT_GT(null.features, 5);
  EXPECT_GT(null.retriggers, 0);
}

INSTANTIATE_TEST_SUITE_P(Bets, NullFace,
                         ::testing::Values(PathCase{"NineLinesRegulated", 9, 1, true},
                                           PathCase{"ThreeLinesFiveCoinsRegulated", 3, 5, true},
                                           PathCase{"OneLineUnregulated", 1, 2, false},
                                           PathCase{"GamblingColourTwice", 9, 1, true, {GamblePolicy::Guess::Colour, 2}},
                                           PathCase{"GamblingOnASuit", 5, 2, true, {GamblePolicy::Guess::Suit, 1}}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(Simulation, SameFiguresOnAnyNumberOfThreads) {
  SimulationOptions options;
  options.player.spins = 3000;
  options.player.checkpoints = {1000};
  options.players = 40;
  options.precision = 1e-6;  // never met: three rounds of players, the last one short
  options.seed = 5;
  options.threads = 1;
  const Simulation one = Simulate(options);
  options.threads = 3;
  const Simulation three = Simulate(options);
  ASSERT_EQ(one.players.size(), 40u);
  ASSERT_EQ(one.players.size(), three.players.size());
  for (size_t i = 0; i < one.players.size(); ++i) ExpectSamePlay(one.players[i], three.players[i]);
  EXPECT_EQ(one.returnToPlayer.mean, three.returnToPlayer.mean);
  EXPECT_EQ(one.returnToPlayer.halfWidth, three.returnToPlayer.halfWidth);
  // Independent streams: no two players play alike.
  EXPECT_NE(one.players[0].won, one.players[1].won);
}

TEST(Simulation, WithoutTheRegulationMeetsTheExactCount) {
  ExactOptions count;
  count.lineCounts = {9};
  count.threads = 2;
  count.largest = 0;
  const ParSheet sheet = CountCycle(count);
  const LineCountFigures exact = Figures(sheet, sheet.byLines.front());

  SimulationOptions options;
  options.player.lines = 9;
  options.player.spins = 25000;
  options.player.regulation = {false, false};
  options.players = 24;
  options.seed = 11;
  options.threads = 2;
  const Simulation sim = Simulate(options);
  const double spins = static_cast<double>(options.players * options.player.spins);

  EXPECT_LT(sim.returnToPlayer.halfWidth, 0.1);
  EXPECT_NEAR(sim.returnToPlayer.mean, exact.totalReturn, sim.returnToPlayer.halfWidth);
  // Counts of independent spins: within four standard errors of the exact chance.
  const auto near = [&](double seen, double chance) {
    EXPECT_NEAR(seen, chance, 4 * std::sqrt(chance * (1 - chance) / spins));
  };
  near(sim.hitFrequency, exact.hitFrequency);
  near(sim.featuresPerSpin, exact.featureFrequency);
}

// A fair card takes back on average what was staked, so the machine's return
// stays where it was; only the spread of what single players get back widens.
// Measured without the regulation, whose return cap reads Total Won and so
// answers to the gamble's swings in it.
TEST(Simulation, AFairGambleKeepsTheReturnAndWidensTheSpread) {
  SimulationOptions options;
  options.player.spins = 10000;
  options.player.regulation = {false, false};
  options.players = 48;
  options.threads = 2;
  options.seed = 3;
  const Simulation never = Simulate(options);
  options.player.gamble = {GamblePolicy::Guess::Colour, 3};
  const Simulation colour = Simulate(options);

  int64_t gambles = 0;
  for (const PlayerResult& p : colour.players) gambles += p.gambles;
  ASSERT_GT(gambles, 48 * 2000);
  EXPECT_NEAR(colour.returnToPlayer.mean, never.returnToPlayer.mean,
              colour.returnToPlayer.halfWidth + never.returnToPlayer.halfWidth);
  EXPECT_GT(colour.returnToPlayer.spread, 2 * never.returnToPlayer.spread);
}

TEST(Simulation, TheRegulationHoldsTheReturnAtItsCap) {
  SimulationOptions options;
  options.player.spins = 20000;
  options.players = 16;
  options.threads = 2;
  const Simulation sim = Simulate(options);
  // The keep draw and the return cap hold a player's return near 87 percent.
  EXPECT_LT(sim.returnToPlayer.mean, 0.88);
  EXPECT_GT(sim.returnToPlayer.mean, 0.80);
}

}  // namespace
}  // namespace varlo::odds
