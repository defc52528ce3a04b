#include "tools/odds/simulation.h"

#include <algorithm>
#include <cmath>

#include "core/random_source.h"
#include "tools/odds/work_pool.h"

namespace varlo::odds {

namespace {

// Student's t at 97.5% for 1..30 degrees of freedom; the normal value beyond.
double StudentT(int freedom) {
  static constexpr double kTable[] = {12.706, 4.303, 3.182, 2.776, 2.571, 2.447, 2.365, 2.306, 2.262, 2.228,
                                      2.201,  2.179, 2.160, 2.145, 2.131, 2.120, 2.110, 2.101, 2.093, 2.086,
                                      2.080,  2.074, 2.069, 2.064, 2.060, 2.056, 2.052, 2.048, 2.045, 2.042};
  if (freedom < 1) return 0;
  if (freedom <= 30) return kTable[freedom - 1];
  return 1.959964 + 2.4 / freedom;
}

double Ratio(int64_t won, int64_t wager) { return wager > 0 ? static_cast<double>(won) / static_cast<double>(wager) : 0; }

void Summarise(Simulation& sim) {
  std::vector<double> returns;
  int64_t spins = 0, hits = 0, features = 0, featureWin = 0, retriggers = 0, freeSpins = 0;
  int64_t gambles = 0, staked = 0, taken = 0;
  for (const PlayerResult& p : sim.players) {
    returns.push_back(Ratio(p.won, p.wager));
    spins += p.spins;
    hits += p.hits;
    features += p.features;
    featureWin += p.featureWin;
    retriggers += p.retriggers;
    freeSpins += p.freeSpins;
    gambles += p.gambles;
    staked += p.gambleStaked;
    taken += p.gambleTaken;
  }
  sim.returnToPlayer = MeanWithInterval(returns);
  const auto perSpin = [&](int64_t n) { return spins > 0 ? static_cast<double>(n) / static_cast<double>(spins) : 0; };
  const auto perFeature = [&](int64_t n) {
    return features > 0 ? static_cast<double>(n) / static_cast<double>(features) : 0;
  };
  sim.hitFrequency = perSpin(hits);
  sim.featuresPerSpin = perSpin(features);
  sim.featureWin = perFeature(featureWin);
  sim.retriggersPerFeature = perFeature(retriggers);
  sim.freeSpinsPerFeature = perFeature(freeSpins);
  sim.gamblesPerSpin = perSpin(gambles);
  sim.gambleReturn = Ratio(taken, staked);

  sim.evolution.clear();
  if (sim.players.empty()) return;
  for (size_t i = 0; i < sim.players.front().checkpoints.size(); ++i) {
    std::vector<double> at;
    for (const PlayerResult& p : sim.players) at.push_back(Ratio(p.checkpoints[i].won, p.checkpoints[i].wager));
    sim.evolution.push_back({sim.players.front().checkpoints[i].spins, MeanWithInterval(at)});
  }
}

}  // namespace

Estimate MeanWithInterval(const std::vector<double>& values) {
  Estimate e;
  if (values.empty()) return e;
  const auto n = static_cast<double>(values.size());
  for (double v : values) e.mean += v;
  e.mean /= n;
  if (values.size() < 2) return e;
  double squares = 0;
  for (double v : values) squares += (v - e.mean) * (v - e.mean);
  e.spread = std::sqrt(squares / (n - 1));
  e.halfWidth = StudentT(static_cast<int>(values.size()) - 1) * std::sqrt(squares / (n - 1) / n);
  return e;
}

Simulation Simulate(const SimulationOptions& options) {
  PlayerOptions player = options.player;
  std::erase_if(player.checkpoints, [&](int64_t n) { return n > player.spins; });
  std::sort(player.checkpoints.begin(), player.checkpoints.end());

  // Player i plays on the base stream moved on i + 1 jumps: independent streams, fixed by the seed alone.
  SeededRandom stream(options.seed);
  Simulation sim;
  const int wanted = std::max(1, options.players);
  if (options.progress) options.progress->SetTotal(static_cast<uint64_t>(wanted) * static_cast<uint64_t>(player.spins));
  while (static_cast<int>(sim.players.size()) < wanted) {
    const int round = options.precision > 0 ? std::min(kPlayersPerRound, wanted - static_cast<int>(sim.players.size()))
                                            : wanted;
    std::vector<SeededRandom> streams;
    for (int i = 0; i < round; ++i) {
      stream.Jump();
      streams.push_back(stream);
    }
    const size_t first = sim.players.size();
    sim.players.resize(first + static_cast<size_t>(round));
    RunJobs(static_cast<uint64_t>(round), options.threads, [&](uint64_t job, int) {
      PlayerOptions mine = player;
      mine.traced = static_cast<int>(first + job) < options.tracedPlayers;
      mine.progress = options.progress;
      // The stream is played from the worker's own copy: the streams lie side by side, and two
      // workers drawing from neighbours would write to one cache line at every draw.
      SeededRandom random = streams[job];
      sim.players[first + job] = PlayPlayer(mine, random);
    }, options.progress);
    Summarise(sim);
    if (options.precision > 0 && sim.players.size() >= 2 && 100 * sim.returnToPlayer.halfWidth <= options.precision) break;
  }
  return sim;
}

}  // namespace varlo::odds
