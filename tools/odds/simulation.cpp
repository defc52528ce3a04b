/*
 * Plays independent players on jumped copies of one seeded stream and sums up what they returned.
 * Player i always plays on the stream after i + 1 jumps, so Simulate and PlayShard give any player
 * the same stream, and the figures do not depend on the thread count. PlayPlayers makes the jumps
 * one after another and then hands the players to RunJobs, each writing only its own result slot.
 * FromPlayers applies Simulate's round-by-round precision stop again to a merged list, and
 * Summarise turns the kept players into the figures.
 */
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
  // With no degrees of freedom there is no interval, so the factor is 0; MeanWithInterval never
  // asks for it, since it returns before the interval when there are fewer than two values.
  if (freedom < 1) return 0;
  if (freedom <= 30) return kTable[freedom - 1];
  // Past the table, the normal value plus a correction that shrinks with freedom: 40 gives
  // 1.959964 + 0.06 = 2.019964.
  return 1.959964 + 2.4 / freedom;
}

// A player with no wager counts as a return of 0 rather than dividing by zero.
double Ratio(int64_t won, int64_t wager) { return wager > 0 ? static_cast<double>(won) / static_cast<double>(wager) : 0; }

// The players a run keeps: rounds of them, added until the interval meets the precision.
bool MeetsPrecision(const std::vector<PlayerResult>& players, size_t count, double precision) {
  // A precision of 0 or less means none was asked for, so this never stops a run early; fewer than
  // two players give no interval.
  if (precision <= 0 || count < 2) return false;
  std::vector<double> returns;
  returns.reserve(count);
  for (size_t i = 0; i < count; ++i) returns.push_back(Ratio(players[i].won, players[i].wager));
  // The half-width is a ratio and the precision is in percentage points: a half-width of 0.004 is
  // 0.4 points, which meets a precision of 0.5.
  return 100 * MeanWithInterval(returns).halfWidth <= precision;
}

size_t NextRoundEnd(size_t played, const SimulationOptions& options) {
  const auto wanted = static_cast<size_t>(std::max(1, options.players));
  // With a precision the run grows a round at a time, capped at the players wanted: with 40 wanted
  // and 32 played, min(48, 40) = 40. Without one, a single round plays everyone.
  return options.precision > 0 ? std::min(played + kPlayersPerRound, wanted) : wanted;
}

// Counts are pooled over all players and divided per spin or per feature, but the return is the
// mean of each player's own ratio, so every player weighs the same whatever they wagered.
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
  // No spins or no features give 0 rather than dividing by zero.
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
  // The checkpoint count and spin numbers come from the first player, since PlayPlayers gives
  // every player the same checkpoint list.
  for (size_t i = 0; i < sim.players.front().checkpoints.size(); ++i) {
    std::vector<double> at;
    for (const PlayerResult& p : sim.players) at.push_back(Ratio(p.checkpoints[i].won, p.checkpoints[i].wager));
    sim.evolution.push_back({sim.players.front().checkpoints[i].spins, MeanWithInterval(at)});
  }
}

}  // namespace

// The spread is the sample standard deviation (dividing by n - 1) and the half-width is t times
// spread over the square root of n. For 1.0 and 0.9: mean 0.95, squares 0.005, spread 0.0707,
// half-width 12.706 × 0.05 = 0.635. No values give all zeros; one value gives only the mean.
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

std::vector<int64_t> Checkpoints(const PlayerOptions& player) {
  std::vector<int64_t> checkpoints = player.checkpoints;
  // Checkpoints past the player's spins are dropped and duplicates are kept: {100, 50, 5000} with
  // 1000 spins gives {50, 100}.
  std::erase_if(checkpoints, [&](int64_t n) { return n > player.spins; });
  std::sort(checkpoints.begin(), checkpoints.end());
  return checkpoints;
}

namespace {
// Plays players first..end-1 into out[0..end-first-1]. Player i plays on the
// seed's stream moved on i + 1 jumps: independent streams, fixed by the seed alone.
// `stream` has made the jumps of the players before `first`, and makes theirs.
void PlayPlayers(const SimulationOptions& options, size_t first, size_t end, SeededRandom& stream, PlayerResult* out) {
  PlayerOptions player = options.player;
  player.checkpoints = Checkpoints(options.player);
  std::vector<SeededRandom> streams;
  streams.reserve(end - first);
  // The jumps are made here, one after another, before any worker starts, so each player's stream
  // depends on the seed and its index alone.
  for (size_t i = first; i < end; ++i) {
    stream.Jump();
    streams.push_back(stream);
  }
  RunJobs(end - first, options.threads, [&](uint64_t job, int) {
    PlayerOptions mine = player;
    // Tracing goes by the player's number in the whole run, so the same players are traced
    // whichever shard plays them.
    mine.traced = static_cast<int64_t>(first + job) < options.tracedPlayers;
    mine.progress = options.progress;
    // The stream is played from the worker's own copy: the streams lie side by side, and two
    // workers drawing from neighbours would write to one cache line at every draw.
    SeededRandom random = streams[job];
    out[job] = PlayPlayer(mine, random);
  }, options.progress);
}

uint64_t SpinsOf(const SimulationOptions& options, uint64_t players) {
  // Negative spins count as none in the progress total.
  return players * static_cast<uint64_t>(std::max<int64_t>(options.player.spins, 0));
}
}  // namespace

Simulation Simulate(const SimulationOptions& options) {
  const auto wanted = static_cast<size_t>(std::max(1, options.players));
  if (options.progress) options.progress->SetTotal(SpinsOf(options, wanted));
  std::vector<PlayerResult> players;
  SeededRandom stream(options.seed);
  while (players.size() < wanted) {
    const size_t first = players.size(), end = NextRoundEnd(first, options);
    // The slots are made before play, because PlayPlayers writes the results straight into them.
    players.resize(end);
    PlayPlayers(options, first, end, stream, players.data() + first);
    // The check covers every player played so far, not only the newest round.
    if (MeetsPrecision(players, players.size(), options.precision)) break;
  }
  Simulation sim;
  sim.players = std::move(players);
  Summarise(sim);
  return sim;
}

std::vector<PlayerResult> PlayShard(const SimulationOptions& options, Shard shard) {
  const auto wanted = static_cast<uint64_t>(std::max(1, options.players));
  const uint64_t first = shard.First(wanted), end = shard.End(wanted);
  if (options.progress) options.progress->SetTotal(SpinsOf(options, end - first));
  SeededRandom stream(options.seed);
  // This skips past the jumps of the players before the shard, so the stream stands where
  // Simulate's would stand at player `first`.
  for (uint64_t i = 0; i < first; ++i) stream.Jump();
  std::vector<PlayerResult> players(end - first);
  PlayPlayers(options, first, end, stream, players.data());
  return players;
}

Simulation FromPlayers(std::vector<PlayerResult> players, const SimulationOptions& options) {
  // This walks the same round ends that Simulate would. With 40 players it checks 16 and then 32;
  // if neither meets the precision, the loop ends at 40 and all are kept.
  for (size_t end = NextRoundEnd(0, options); end < players.size(); end = NextRoundEnd(end, options))
    if (MeetsPrecision(players, end, options.precision)) {
      players.resize(end);
      break;
    }
  Simulation sim;
  sim.players = std::move(players);
  Summarise(sim);
  return sim;
}

}  // namespace varlo::odds
