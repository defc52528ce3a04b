#include "tools/odds/par_sheet.h"

#include <algorithm>
#include <cmath>

#include "core/heart_feature.h"
#include "core/line_evaluation.h"
#include "core/machine.h"
#include "core/reel_view.h"
#include "tools/odds/work_pool.h"

namespace varlo::odds {

namespace {

// One worker's share of the count. The workers' shares lie side by side and
// each is written at every combination, so each starts on a cache line of its own.
struct alignas(64) Share {
  CycleCount count;
};

int Band(int32_t win) {
  const auto sound = WinSound(win);
  if (!sound) return 0;
  switch (*sound) {
    case Sound::SmallWin: return 1;
    case Sound::MediumWin: return 2;
    case Sound::LargeWin: return 3;
    default: return 4;
  }
}

bool Bigger(const BigWin& a, const BigWin& b) { return a.win != b.win ? a.win > b.win : a.stops < b.stops; }

// Whether `win` is among the `keep` largest so far; if so it is kept.
bool Offer(std::vector<BigWin>& largest, size_t keep, const BigWin& win) {
  if (keep == 0 || (largest.size() == keep && !Bigger(win, largest.back()))) return false;
  largest.insert(std::upper_bound(largest.begin(), largest.end(), win, Bigger), win);
  if (largest.size() > keep) largest.pop_back();
  return true;
}

int16_t HeartCode(int reel, const ReelView& view) {
  return view.heartcell != 0 ? kReelCode[static_cast<size_t>(reel - 1)] : int16_t{0};
}

// What the count needs to know of the choice beyond the stops themselves.
struct Plan {
  // By the last reel that stands: the combinations of the reels after it by
  // the Heart sum they add, and their number.
  std::array<std::array<uint64_t, 52>, kReels> tailHearts{};
  std::array<uint64_t, kReels> tailCombinations{};
  // Each reel's stops in stop order: the order in which ties among the largest wins are kept.
  std::array<std::vector<int16_t>, kReels> sorted;

  explicit Plan(const StopChoice& choice) {
    for (int reel = 1; reel <= kReels; ++reel) {
      auto& stops = sorted[static_cast<size_t>(reel - 1)];
      stops = choice[reel];
      std::sort(stops.begin(), stops.end());
    }
    std::array<uint64_t, 52> after{};
    after[0] = 1;
    for (int reel = kReels; reel >= 1; --reel) {
      tailHearts[static_cast<size_t>(reel - 1)] = after;
      std::array<uint64_t, 52> more{};
      for (int16_t stop : choice[reel]) {
        const int code = HeartCode(reel, ViewAt(reel, stop));
        for (size_t sum = 0; sum + static_cast<size_t>(code) < after.size(); ++sum) more[sum + static_cast<size_t>(code)] += after[sum];
      }
      after = more;
    }
    for (size_t reel = 0; reel < kReels; ++reel)
      for (uint64_t n : tailHearts[reel]) tailCombinations[reel] += n;
  }
};

// Tallies `combinations` stop combinations that win alike: the same line wins
// by line, the same Heart sum. offer(tally, win) offers their largest wins.
template <typename OfferWins>
void Tally(const std::array<int32_t, kLines>& lineWin, bool paid, int heartsum, const Stops& stops,
           uint64_t combinations, OfferWins&& offer, Share& share) {
  ParSheet& sheet = share.count.sheet;
  sheet.spins += combinations;
  sheet.heartSets[static_cast<size_t>(heartsum)] += combinations;
  const int run = TriggerRun(heartsum);
  if (!paid && run == 0) return;

  int held = -1;
  if (run > 0) {
    Stops kept{};
    std::copy_n(stops.begin(), run, kept.begin());
    held = HeldIndex(kept);
    sheet.triggers[static_cast<size_t>(held)] += combinations;
  }
  const auto n = static_cast<int64_t>(combinations);
  int32_t lines = 0;
  int counted = 0;
  for (LineCountTally& tally : sheet.byLines) {
    for (; counted < tally.lines; ++counted) lines += lineWin[static_cast<size_t>(counted)];
    const int32_t heart = HeartPay(run) * tally.lines;
    const int32_t win = lines + heart;
    tally.lineWin += n * lines;
    tally.heartWin += n * heart;
    if (held >= 0) tally.triggerWin[static_cast<size_t>(held)] += n * win;
    if (win <= 0) continue;
    tally.hits += combinations;
    tally.bands[static_cast<size_t>(Band(win))] += combinations;
    tally.winSquares += n * int64_t{win} * win;
    offer(tally, win);
  }
}

// The line wins of what `seen` shows, line by line, with the pays counted
// `combinations` times; whether any line pays.
bool ReadLines(const ExactOptions& options, const LineSymbols& seen, uint64_t combinations,
               std::array<int32_t, kLines>& lineWin, Share& share) {
  bool paid = false;
  ForEachLinePay(seen, options.lineCounts.back(), [&](const LinePay& pay) {
    lineWin[static_cast<size_t>(pay.line - 1)] += pay.pay;
    share.count.linePays[static_cast<size_t>(pay.line - 1)][static_cast<size_t>(LineSymbolRow(pay.symbol))][static_cast<size_t>(pay.count)] += combinations;
    paid = true;
  });
  return paid;
}

// Settles one combination at every line count asked for.
void Settle(const ExactOptions& options, const LineSymbols& seen, int heartsum, const Stops& stops, Share& share) {
  std::array<int32_t, kLines> lineWin{};
  const bool paid = ReadLines(options, seen, 1, lineWin, share);
  Tally(lineWin, paid, heartsum, stops, 1, [&](LineCountTally& tally, int32_t win) {
    Offer(tally.largest, static_cast<size_t>(options.largest), BigWin{win, stops});
  }, share);
}

// Calls visit(stops) for every choice of the reels after `reel` whose Hearts add
// `hearts` to the sum, in stop order, while visit returns true.
template <typename Visit>
bool EachTail(const Plan& plan, int reel, Stops& stops, int hearts, Visit&& visit) {
  if (reel == kReels) return hearts != 0 || visit(stops);
  const int next = reel + 1;
  for (int16_t stop : plan.sorted[static_cast<size_t>(next - 1)]) {
    const int code = HeartCode(next, ViewAt(next, stop));
    if (code > hearts) continue;
    stops[static_cast<size_t>(next - 1)] = stop;
    if (!EachTail(plan, next, stops, hearts - code, visit)) return false;
  }
  return true;
}

// Reels 1 to `reel` stand at `stops`. When nothing the lines or the Hearts pay
// depends on the reels after it, all their combinations are settled at once,
// a class for each Heart sum they add; false when the next reel must be read.
//
// A line read no further than this reel (its run from reel 1 ends short of
// it, so the line evaluation never looked past it) pays the same whatever the
// later reels show; the Heart sum is all the later reels add to a spin's win,
// and what the trigger holds must stand among these reels.
bool SettleTail(const ExactOptions& options, const Plan& plan, int reel, const LineSymbols& seen, int hearts,
                Stops& stops, Share& share) {
  for (int line = 1; line <= options.lineCounts.back(); ++line)
    if (ReadLine(seen, line).count >= reel) return false;
  const auto& tails = plan.tailHearts[static_cast<size_t>(reel - 1)];
  for (size_t sum = 0; sum < tails.size(); ++sum)
    if (tails[sum] != 0 && TriggerRun(hearts + static_cast<int>(sum)) > reel) return false;

  std::array<int32_t, kLines> lineWin{};
  const bool paid = ReadLines(options, seen, plan.tailCombinations[static_cast<size_t>(reel - 1)], lineWin, share);
  for (size_t sum = 0; sum < tails.size(); ++sum) {
    if (tails[sum] == 0) continue;
    // The largest wins of a class are its first combinations in stop order.
    const auto offer = [&](LineCountTally& tally, int32_t win) {
      const auto keep = static_cast<size_t>(options.largest);
      if (keep == 0 || (tally.largest.size() == keep && win < tally.largest.back().win)) return;
      EachTail(plan, reel, stops, static_cast<int>(sum), [&](const Stops& each) {
        return Offer(tally.largest, static_cast<size_t>(options.largest), BigWin{win, each});
      });
    };
    Tally(lineWin, paid, hearts + static_cast<int>(sum), stops, tails[sum], offer, share);
  }
  return true;
}

// Reels 1 to `reel` stand at `stops`: every combination of the reels after it.
void CountFrom(const ExactOptions& options, const Plan& plan, int reel, LineSymbols& seen, int hearts, Stops& stops,
               Share& share) {
  if (reel == kReels) {
    Settle(options, seen, hearts, stops, share);
    return;
  }
  // Before reel 3 the lines that may pay are not yet known (paying_lines.h).
  if (reel >= 3 && SettleTail(options, plan, reel, seen, hearts, stops, share)) return;
  const int next = reel + 1;
  for (int16_t stop : options.choice[next]) {
    stops[static_cast<size_t>(next - 1)] = stop;
    const ReelView& view = ViewAt(next, stop);
    seen[next] = view.lines;
    CountFrom(options, plan, next, seen, hearts + HeartCode(next, view), stops, share);
  }
}

// Every combination with reels 1 and 2 at the job's stops.
void CountJob(const ExactOptions& options, const Plan& plan, uint64_t job, Share& share) {
  const StopChoice& choice = options.choice;
  Stops stops{};
  stops[0] = choice[1][job / choice[2].size()];
  stops[1] = choice[2][job % choice[2].size()];
  LineSymbols seen{};
  const ReelView& first = ViewAt(1, stops[0]);
  const ReelView& second = ViewAt(2, stops[1]);
  seen[1] = first.lines;
  seen[2] = second.lines;
  CountFrom(options, plan, 2, seen, HeartCode(1, first) + HeartCode(2, second), stops, share);
  if (options.progress) options.progress->Add(choice[3].size() * choice[4].size() * choice[5].size());
}

}  // namespace

std::vector<int> CountedLines(std::vector<int> lineCounts) {
  std::sort(lineCounts.begin(), lineCounts.end());
  lineCounts.erase(std::unique(lineCounts.begin(), lineCounts.end()), lineCounts.end());
  return lineCounts;
}

CycleCount EmptyCount(const std::vector<int>& countedLines) {
  CycleCount count;
  for (int lines : countedLines) {
    count.sheet.byLines.emplace_back();
    count.sheet.byLines.back().lines = lines;
  }
  return count;
}

uint64_t CycleJobs(const StopChoice& choice) { return choice[1].size() * choice[2].size(); }

void AddCount(CycleCount& into, const CycleCount& from, int largest) {
  ParSheet& sheet = into.sheet;
  sheet.spins += from.sheet.spins;
  for (size_t i = 0; i < sheet.heartSets.size(); ++i) sheet.heartSets[i] += from.sheet.heartSets[i];
  for (size_t i = 0; i < sheet.triggers.size(); ++i) sheet.triggers[i] += from.sheet.triggers[i];
  for (size_t line = 0; line < kLines; ++line)
    for (size_t row = 0; row < kLineSymbolCount; ++row)
      for (size_t count = 0; count < 6; ++count) into.linePays[line][row][count] += from.linePays[line][row][count];
  for (size_t t = 0; t < sheet.byLines.size(); ++t) {
    LineCountTally& a = sheet.byLines[t];
    const LineCountTally& b = from.sheet.byLines[t];
    a.hits += b.hits;
    for (size_t i = 0; i < a.bands.size(); ++i) a.bands[i] += b.bands[i];
    a.lineWin += b.lineWin;
    a.heartWin += b.heartWin;
    a.winSquares += b.winSquares;
    for (size_t i = 0; i < a.triggerWin.size(); ++i) a.triggerWin[i] += b.triggerWin[i];
    // Each share keeps its own largest wins, so the largest of all are among them.
    for (const BigWin& win : b.largest) Offer(a.largest, static_cast<size_t>(largest), win);
  }
}

CycleCount CountShare(const ExactOptions& options, Shard shard) {
  const int threads = std::max(1, options.threads);
  const uint64_t jobs = CycleJobs(options.choice), first = shard.First(jobs);
  const Plan plan(options.choice);
  std::vector<Share> shares(static_cast<size_t>(threads), Share{EmptyCount(options.lineCounts)});
  RunJobs(shard.End(jobs) - first, threads,
          [&](uint64_t job, int worker) { CountJob(options, plan, first + job, shares[static_cast<size_t>(worker)]); },
          options.progress);
  CycleCount total = EmptyCount(options.lineCounts);
  for (const Share& share : shares) AddCount(total, share.count, options.largest);
  return total;
}

ParSheet FinishCycle(const CycleCount& count, const ExactOptions& options) {
  ParSheet sheet = count.sheet;
  std::vector<int> lineCounts;
  for (const LineCountTally& tally : sheet.byLines) lineCounts.push_back(tally.lines);
  std::vector<std::vector<FeatureValue>> features = FeatureValues(options.choice, lineCounts, std::max(1, options.threads));
  for (size_t t = 0; t < sheet.byLines.size(); ++t) {
    LineCountTally& tally = sheet.byLines[t];
    for (int line = 1; line <= tally.lines; ++line)
      for (size_t row = 0; row < kLineSymbolCount; ++row)
        for (size_t n = 0; n < 6; ++n) tally.linePays[row][n] += count.linePays[static_cast<size_t>(line - 1)][row][n];
    tally.feature = std::move(features[t]);
  }
  return sheet;
}

ParSheet CountCycle(const ExactOptions& asked) {
  ExactOptions options = asked;
  options.lineCounts = CountedLines(options.lineCounts);
  return FinishCycle(CountShare(options, Shard{}), options);
}

namespace {
// The feature's part of the figures, summed over the held states a trigger starts in.
struct FeatureSums {
  double triggers = 0, win = 0, square = 0;
  std::array<double, kReels + 1> runTriggers{}, runTriggerWin{}, runWin{};
};

FeatureSums SumFeatures(const ParSheet& sheet, const LineCountTally& tally) {
  FeatureSums sums;
  for (int held = 0; held < kHeldStates; ++held) {
    const auto count = static_cast<double>(sheet.triggers[static_cast<size_t>(held)]);
    if (count == 0) continue;
    const FeatureValue& value = tally.feature[static_cast<size_t>(held)];
    const auto triggerWin = static_cast<double>(tally.triggerWin[static_cast<size_t>(held)]);
    sums.triggers += count;
    sums.win += count * value.mean;
    // The square of a trigger spin's win and the feature after it: the spin's own square is in the base game.
    sums.square += 2 * triggerWin * value.mean + count * value.meanSquare;
    const Stops stops = HeldStops(held);
    const auto run = static_cast<size_t>(std::count_if(stops.begin(), stops.end(), [](int16_t s) { return s != 0; }));
    sums.runTriggers[run] += count;
    sums.runTriggerWin[run] += triggerWin;
    sums.runWin[run] += count * value.mean;
  }
  return sums;
}
}  // namespace

LineCountFigures Figures(const ParSheet& sheet, const LineCountTally& tally) {
  const double spins = static_cast<double>(sheet.spins);
  const double bet = tally.lines;
  const double wagered = spins * bet;
  LineCountFigures f{};
  f.lines = tally.lines;
  f.lineReturn = static_cast<double>(tally.lineWin) / wagered;
  f.heartReturn = static_cast<double>(tally.heartWin) / wagered;
  f.hitFrequency = static_cast<double>(tally.hits) / spins;

  const FeatureSums feature = SumFeatures(sheet, tally);
  const double featureWin = feature.win, featureSquare = feature.square, triggers = feature.triggers;
  f.featureReturn = featureWin / wagered;
  f.totalReturn = f.lineReturn + f.heartReturn + f.featureReturn;
  f.featureFrequency = triggers / spins;

  const double spinMean = static_cast<double>(tally.lineWin + tally.heartWin) / spins;
  const double spinSquare = static_cast<double>(tally.winSquares) / spins;
  f.spinDeviation = std::sqrt(std::max(0.0, spinSquare - spinMean * spinMean)) / bet;
  const double paidMean = spinMean + featureWin / spins;
  const double paidSquare = spinSquare + featureSquare / spins;
  f.paidSpinDeviation = std::sqrt(std::max(0.0, paidSquare - paidMean * paidMean)) / bet;

  f.bandShares[0] = 1 - f.hitFrequency;
  for (size_t band = 1; band < kWinBands; ++band) f.bandShares[band] = static_cast<double>(tally.bands[band]) / spins;
  for (size_t row = 0; row < kLineSymbolCount; ++row)
    for (size_t count = 1; count < 6; ++count) {
      const auto pays = static_cast<double>(tally.linePays[row][count]);
      f.symbolChance[row][count] = pays / spins;
      f.symbolReturn[row][count] = pays * LinePays(static_cast<Symbol>(row))[count] / wagered;
    }
  for (int run = 2; run <= kReels; ++run) {
    const auto at = static_cast<size_t>(run);
    const double count = feature.runTriggers[at];
    if (count > 0) f.runs.push_back({run, count / spins, feature.runTriggerWin[at] / count / bet, feature.runWin[at] / count / bet});
  }
  return f;
}

}  // namespace varlo::odds
