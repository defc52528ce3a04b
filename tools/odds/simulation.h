// The machine as players meet it: independent players, each from fresh meters
// on a random stream of their own, and what their play returned.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/odds/player_run.h"
#include "tools/odds/shard.h"

namespace varlo::odds {

class ProgressBar;

struct SimulationOptions {
  PlayerOptions player;
  int players = 20;
  // When above 0, players are added a round at a time until the return's 95%
  // interval is at most this many percentage points either side, or `players` is reached.
  double precision = 0;
  uint64_t seed = 1;
  int threads = 1;
  int tracedPlayers = 0;
  ProgressBar* progress = nullptr;
};

// A mean across players with its 95% confidence interval, and the spread of
// the players about it (their standard deviation).
struct Estimate {
  double mean = 0, halfWidth = 0, spread = 0;
};

struct Simulation {
  std::vector<PlayerResult> players;
  Estimate returnToPlayer;
  double hitFrequency = 0;
  double featuresPerSpin = 0;
  double featureWin = 0;  // coins per feature
  double retriggersPerFeature = 0;
  double freeSpinsPerFeature = 0;
  double gamblesPerSpin = 0;
  double gambleReturn = 0;  // coins taken back for each coin staked
  struct AtSpins {
    int64_t spins;
    Estimate returnToPlayer;
  };
  std::vector<AtSpins> evolution;
};

// Players added at a time when a precision is asked for; a fixed number, so
// that when to stop never depends on the number of threads.
inline constexpr int kPlayersPerRound = 16;

// Plays the run's players on this process; with a precision, stops after the
// first round whose interval meets it.
Simulation Simulate(const SimulationOptions& options);

// Plays the shard's players of the run, every one of them (a precision is
// applied by FromPlayers once all shards are in). Player i plays on the stream
// the seed gives it, whichever shard plays it.
std::vector<PlayerResult> PlayShard(const SimulationOptions& options, Shard shard);

// The figures of a run from all its players in order, keeping those the run
// would have stopped at under its precision: a merge of shards and a run on one
// process come to the same figures through here.
Simulation FromPlayers(std::vector<PlayerResult> players, const SimulationOptions& options);

// The paid spins after which a player's return is noted: those asked for, sorted, none past the player's spins.
std::vector<int64_t> Checkpoints(const PlayerOptions& player);

// The mean of the values with Student's 95% interval.
Estimate MeanWithInterval(const std::vector<double>& values);

}  // namespace varlo::odds
