/*
 * Plays one simulated player spin by spin at a fixed line count and bet. After each paid spin, the
 * feature that spin starts is played to its end and the gamble is taken as the policy says. The
 * machine's state is read through a reference that stays bound to the live state, so every check
 * sees the meters as they stand after the last call. Credit is topped up before it can run short,
 * and checkpoints and a trace of wager and total won are recorded along the way.
 */
#include "tools/odds/player_run.h"

#include <cmath>

#include "core/null_cabinet.h"
#include "tools/odds/work_pool.h"

namespace varlo::odds {

namespace {
// Credit the player always has before a paid spin, topped up through the player's
// record long before it could run short; the meters of play do not depend on it.
constexpr int32_t kCredit = 1'000'000'000;
constexpr int32_t kTopUpBelow = kCredit / 2;

// Only the bank is reset to kCredit; the rest of the state goes back to the machine unchanged
// through TakePlayer.
void TopUp(Machine& machine) {
  MachineState topped = machine.state();
  topped.bank = kCredit;
  machine.TakePlayer(topped);
}
// Points of the traced return per tenfold of spins.
constexpr double kTracePerDecade = 40;
// Spins between two reports to the progress bar.
constexpr int64_t kProgressStep = 1 << 16;

void PlayFeature(Machine& machine, PlayerResult& result) {
  const MachineState& s = machine.state();
  ++result.features;
  // Free spins added during the feature raise s.freespins, so the loop runs until those are played
  // too.
  while (s.freespinsplayed < s.freespins) {
    machine.Tick(Timer::Timerrespin);
    ++result.freeSpins;
    if (s.freespinsplayed == 1) ++result.retriggers;
  }
  result.featureWin += s.featuretotal;
  machine.TakeWin();
}

}  // namespace

void PlayGamble(Machine& machine, const GamblePolicy& policy, PlayerResult& result) {
  const MachineState& s = machine.state();
  if (policy.guess == GamblePolicy::Guess::Never || !s.gambleoffer) return;
  machine.EnterGamble();
  if (!s.gambling) return;
  ++result.gambles;
  const int32_t stake = s.atrisk;
  result.gambleStaked += stake;
  // This stops after policy.wins right guesses, or as soon as a guess ends the gamble, which is
  // then counted as lost.
  for (int right = 0; right < policy.wins && s.gambling; ++right) {
    machine.Guess(policy.guess == GamblePolicy::Guess::Colour ? GambleGuess::Red : GambleGuess::Hearts);
  }
  if (!s.gambling) {
    result.gambleLost += stake;
    return;
  }
  result.gambleTaken += s.atrisk;
  machine.TakeGamble();
}

// The button is the position of the count in kLineChoices, from 1 to 5, or 0 when the count is not
// among them.
int LineButton(int lines) {
  for (int k = 1; k <= 5; ++k)
    if (kLineChoices[static_cast<size_t>(k - 1)] == lines) return k;
  return 0;
}

PlayerResult PlayPlayer(Machine& machine, const PlayerOptions& options) {
  const MachineState& s = machine.state();
  machine.PressPayline(LineButton(options.lines));
  const int button = PlayButtonForBet(options.betperline);
  PlayerResult result;
  size_t checkpoint = 0;
  double nextTrace = 1;
  for (int64_t spin = 1; spin <= options.spins; ++spin) {
    if (s.bank < kTopUpBelow) TopUp(machine);
    machine.PressPlay(button);
    if (s.spinwin > 0) ++result.hits;
    if (s.freespins > 0) PlayFeature(machine, result);
    PlayGamble(machine, options.gamble, result);
    // Checkpoints are matched one at a time in order, so they must be in ascending order, or the
    // later ones are never reached.
    if (checkpoint < options.checkpoints.size() && options.checkpoints[checkpoint] == spin) {
      result.checkpoints.push_back({spin, s.wager, s.total});
      ++checkpoint;
    }
    if (options.progress && spin % kProgressStep == 0) options.progress->Add(kProgressStep);
    if (options.traced && static_cast<double>(spin) >= nextTrace) {
      result.trace.push_back({spin, s.wager, s.total});
      while (nextTrace <= static_cast<double>(spin)) nextTrace *= std::pow(10.0, 1 / kTracePerDecade);
    }
  }
  // This reports the spins left over after the last full kProgressStep.
  if (options.progress) options.progress->Add(static_cast<uint64_t>(options.spins % kProgressStep));
  result.spins = s.games;
  result.wager = s.wager;
  result.won = s.total;
  return result;
}

PlayerResult PlayPlayer(const PlayerOptions& options, RandomSource& random) {
  NullCabinet face;
  Machine machine(face, random, options.regulation);
  return PlayPlayer(machine, options);
}

}  // namespace varlo::odds
