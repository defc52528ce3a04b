// The machine's mathematics, counted over the full cycle of stop combinations:
// the unregulated base game, and the Heart feature through its exact chain.
// The combinations are read reel by reel with the machine's own reel views and
// line evaluation: once nothing the later reels show can change a spin's win,
// their combinations are counted all at once. The feature's free spins are
// played by the machine itself.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/symbols.h"
#include "core/reels.h"
#include "tools/odds/feature_chain.h"
#include "tools/odds/shard.h"
#include "tools/odds/stop_choice.h"

namespace varlo::odds {

class ProgressBar;

inline constexpr int kWinBands = 5;  // no win, 1-20, 21-45, 46-449, 450 and more coins

struct ExactOptions {
  std::vector<int> lineCounts = {1, 3, 5, 7, 9};
  StopChoice choice = StopChoice::FullCycle();
  int threads = 1;
  int largest = 10;
  ProgressBar* progress = nullptr;
};

struct BigWin {
  int32_t win;
  Stops stops;
  bool operator==(const BigWin&) const = default;
};

// Tallies of the cycle at one line count, one coin a line. A spin's win is its
// line pays plus the Heart pay of a trigger, as the machine settles it.
struct LineCountTally {
  int lines = 0;
  uint64_t hits = 0;
  std::array<uint64_t, kWinBands> bands{};
  // How many line pays there are, by symbol window row and count from reel 1.
  std::array<std::array<uint64_t, 6>, kLineSymbolCount> linePays{};
  int64_t lineWin = 0;
  int64_t heartWin = 0;
  int64_t winSquares = 0;
  std::vector<BigWin> largest;  // biggest first; ties in stop order
  // By the held state a trigger starts the feature in: the triggering spins' wins.
  std::vector<int64_t> triggerWin = std::vector<int64_t>(kHeldStates);
  std::vector<FeatureValue> feature;  // a fresh run's value by held state
};

struct ParSheet {
  uint64_t spins = 0;
  std::array<uint64_t, 52> heartSets{};           // spins by Heart sum
  std::vector<uint64_t> triggers = std::vector<uint64_t>(kHeldStates);  // by held state at the trigger
  std::vector<LineCountTally> byLines;
};

ParSheet CountCycle(const ExactOptions& options);

// The line counts a count is made for: sorted, each once.
std::vector<int> CountedLines(std::vector<int> lineCounts);

// The bare integer sums of a share of the cycle, before anything is worked out
// from them: a worker's, a shard's or the whole cycle's. Sums of integers, so
// shares added in any order give the same count to the last coin.
struct CycleCount {
  ParSheet sheet;  // its tallies' line pays by symbol and their feature values not yet filled
  // Line pays by line, symbol row and count from reel 1.
  std::array<std::array<std::array<uint64_t, 6>, kLineSymbolCount>, kLines> linePays{};
};

CycleCount EmptyCount(const std::vector<int>& countedLines);
// The jobs (one a pair of stops of reels 1 and 2) that the cycle is counted in.
uint64_t CycleJobs(const StopChoice& choice);
// Counts the shard's share of the jobs, at options.lineCounts (as CountedLines gives them).
CycleCount CountShare(const ExactOptions& options, Shard shard);
void AddCount(CycleCount& into, const CycleCount& from, int largest);
// The par sheet of a whole cycle's count: the line pays by line count, and the feature's chain.
ParSheet FinishCycle(const CycleCount& count, const ExactOptions& options);

// Figures worked out from the tallies, as shares of the total bet.
struct LineCountFigures {
  int lines;
  double lineReturn, heartReturn, featureReturn, totalReturn;
  double hitFrequency, featureFrequency;
  double spinDeviation;         // one spin's own win, in total bets
  double paidSpinDeviation;     // a paid spin with the feature it starts, in total bets
  std::array<double, kWinBands> bandShares;
  std::array<std::array<double, 6>, kLineSymbolCount> symbolReturn;  // by row and count
  std::array<std::array<double, 6>, kLineSymbolCount> symbolChance;  // pays per spin
  struct Run {
    int run;
    double chance;        // per paid spin
    double triggerWin;    // the triggering spin's own win, in total bets
    double freeSpinsWin;  // the rest of the feature, retriggers included, in total bets
  };
  std::vector<Run> runs;
};

LineCountFigures Figures(const ParSheet& sheet, const LineCountTally& tally);

}  // namespace varlo::odds
