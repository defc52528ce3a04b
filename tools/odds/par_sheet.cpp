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
    case Sound::sound101: return 1;
    case Sound::sound102: return 2;
    case Sound::sound111: return 3;
    default: return 4;
  }
}

bool Bigger(const BigWin& a, const BigWin& b) { return a.win != b.win ? a.win > b.win : a.stops < b.stops; }

void Offer(std::vector<BigWin>& largest, size_t keep, const BigWin& win) {
  if (keep == 0 || (largest.size() == keep && !Bigger(win, largest.back()))) return;
  largest.insert(std::upper_bound(largest.begin(), largest.end(), win, Bigger), win);
  if (largest.size() > keep) largest.pop_back();
}

int16_t HeartCode(int reel, const ReelView& view) {
  return view.heartcell != 0 ? kReelCode[static_cast<size_t>(reel - 1)] : int16_t{0};
}

// Settles one combination at every line count asked for.
void Settle(const ExactOptions& options, const LineSymbols& seen, int heartsum, const Stops& stops, Share& share) {
  ParSheet& sheet = share.count.sheet;
  ++sheet.spins;
  ++sheet.heartSets[static_cast<size_t>(heartsum)];
  std::array<int32_t, kLines> lineWin{};
  bool paid = false;
  ForEachLinePay(seen, options.lineCounts.back(), [&](const LinePay& pay) {
    lineWin[static_cast<size_t>(pay.line - 1)] += pay.pay;
    ++share.count.linePays[static_cast<size_t>(pay.line - 1)][static_cast<size_t>(LineSymbolRow(pay.symbol))][static_cast<size_t>(pay.count)];
    paid = true;
  });
  const int run = TriggerRun(heartsum);
  if (!paid && run == 0) return;

  int held = -1;
  if (run > 0) {
    Stops kept{};
    std::copy_n(stops.begin(), run, kept.begin());
    held = HeldIndex(kept);
    ++sheet.triggers[static_cast<size_t>(held)];
  }
  int32_t lines = 0;
  int counted = 0;
  for (LineCountTally& tally : sheet.byLines) {
    for (; counted < tally.lines; ++counted) lines += lineWin[static_cast<size_t>(counted)];
    const int32_t heart = HeartPay(run) * tally.lines;
    const int32_t win = lines + heart;
    tally.lineWin += lines;
    tally.heartWin += heart;
    if (held >= 0) tally.triggerWin[static_cast<size_t>(held)] += win;
    if (win <= 0) continue;
    ++tally.hits;
    ++tally.bands[static_cast<size_t>(Band(win))];
    tally.winSquares += int64_t{win} * win;
    Offer(tally.largest, static_cast<size_t>(options.largest), BigWin{win, stops});
  }
}

// Every combination with reels 1 and 2 at the job's stops; reels 3 to 5 run through their choices.
void CountJob(const ExactOptions& options, uint64_t job, Share& share) {
  const StopChoice& choice = options.choice;
  Stops stops{};
  stops[0] = choice[1][job / choice[2].size()];
  stops[1] = choice[2][job % choice[2].size()];
  LineSymbols seen{};
  const ReelView& first = ViewAt(1, stops[0]);
  const ReelView& second = ViewAt(2, stops[1]);
  seen[1] = first.lines;
  seen[2] = second.lines;
  const int hearts2 = HeartCode(1, first) + HeartCode(2, second);
  for (int16_t stop3 : choice[3]) {
    stops[2] = stop3;
    const ReelView& third = ViewAt(3, stop3);
    seen[3] = third.lines;
    const int hearts3 = hearts2 + HeartCode(3, third);
    for (int16_t stop4 : choice[4]) {
      stops[3] = stop4;
      const ReelView& fourth = ViewAt(4, stop4);
      seen[4] = fourth.lines;
      const int hearts4 = hearts3 + HeartCode(4, fourth);
      for (int16_t stop5 : choice[5]) {
        stops[4] = stop5;
        const ReelView& fifth = ViewAt(5, stop5);
        seen[5] = fifth.lines;
        Settle(options, seen, hearts4 + HeartCode(5, fifth), stops, share);
      }
    }
  }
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
  std::vector<Share> shares(static_cast<size_t>(threads), Share{EmptyCount(options.lineCounts)});
  RunJobs(shard.End(jobs) - first, threads,
          [&](uint64_t job, int worker) { CountJob(options, first + job, shares[static_cast<size_t>(worker)]); },
          options.progress);
  CycleCount total = EmptyCount(options.lineCounts);
  for (const Share& share : shares) AddCount(total, share.count, options.largest);
  return total;
}

ParSheet FinishCycle(const CycleCount& count, const ExactOptions& options) {
  ParSheet sheet = count.sheet;
  for (LineCountTally& tally : sheet.byLines) {
    for (int line = 1; line <= tally.lines; ++line)
      for (size_t row = 0; row < kLineSymbolCount; ++row)
        for (size_t n = 0; n < 6; ++n) tally.linePays[row][n] += count.linePays[static_cast<size_t>(line - 1)][row][n];
    tally.feature = FeatureValues(options.choice, tally.lines, std::max(1, options.threads));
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
