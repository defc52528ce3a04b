// The count of the cycle against a count written out by hand here, over a
// reduced cycle in which reels 3 to 5 take two stops each: every figure of the
// base game, and the feature's value by plain recursion over its free spins.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <tuple>

#include "core/reels.h"
#include "tools/odds/par_sheet.h"

namespace varlo::odds {
namespace {

using enum Symbol;

// Pays by count 0..5, in the order of the symbols' declaration.
constexpr std::array<std::array<int, 6>, kLineSymbolCount> kPays = {{
    {0, 0, 0, 5, 15, 125},    // Jack
    {0, 0, 0, 10, 30, 200},   // King
    {0, 0, 0, 5, 15, 100},    // Ten
    {0, 0, 0, 5, 10, 75},     // Nine
    {0, 0, 0, 2, 10, 50},     // Eight
    {0, 0, 0, 10, 50, 400},   // Rings
    {0, 0, 0, 5, 15, 150},    // Queen
    {0, 0, 0, 15, 75, 750},   // Rose
    {0, 1, 5, 100, 500, 2500},  // Varlo
    {0, 0, 0, 2, 10, 50},     // Seven
    {0, 0, 0, 10, 30, 200},   // Ace
    {0, 0, 0, 10, 40, 250},   // Chick
    {0, 0, 0, 10, 50, 400},   // Teddy
}};
// Indexed by a count of Heart reels and multiplied by the lines played: the base game uses
// HeartRun, the feature in Rest every reel showing a Heart.
constexpr std::array<int, 6> kHeartPays = {0, 0, 2, 5, 20, 50};
// The line counts the sheet tallies by default, in the order byLines is checked against.
constexpr std::array<int, 5> kLineCounts = {1, 3, 5, 7, 9};

// Reel is 1-based and stop names the top row, so reel 3 at stop 11, row 2, reads kStrips[2][13].
Symbol Cell(int reel, int stop, int row) { return kStrips[static_cast<size_t>(reel - 1)][static_cast<size_t>(stop + row)]; }

// One combination read once: each line's summed pay, each symbol's paying counts per line, and
// which reels show a Heart.
struct Spin {
  std::array<int, kLines> lineWin{};
  // pays[line][symbol][count]
  std::array<std::array<std::array<int, 6>, kLineSymbolCount>, kLines> pays{};
  std::array<bool, kReels> heart{};
};

// For each line symbol the run from reel 1 of that symbol or Wild is counted, so a Wild serves
// every symbol: Wild, Wild, Rose, Rose, Rose pays Rose at 5 (750) and Varlo at 2 (5), 755 in all.
Spin Read(const Stops& stops) {
  Spin spin;
  for (int line = 1; line <= kLines; ++line) {
    std::array<Symbol, kReels> cells;
    for (int reel = 1; reel <= kReels; ++reel)
      cells[static_cast<size_t>(reel - 1)] = Cell(reel, stops[static_cast<size_t>(reel - 1)],
                                                   static_cast<int>(kLineRows[static_cast<size_t>(line - 1)][static_cast<size_t>(reel - 1)]));
    for (int symbol = 0; symbol < kLineSymbolCount; ++symbol) {
      // The run stops at the first cell that is neither, so count is 0..5 and always indexes the
      // six pays.
      size_t count = 0;
      while (count < cells.size() && (cells[count] == static_cast<Symbol>(symbol) || cells[count] == Wild)) ++count;
      const int pay = kPays[static_cast<size_t>(symbol)][count];
      spin.lineWin[static_cast<size_t>(line - 1)] += pay;
      if (pay) ++spin.pays[static_cast<size_t>(line - 1)][static_cast<size_t>(symbol)][count];
    }
  }
  for (int reel = 1; reel <= kReels; ++reel)
    for (int row = 0; row < kRows; ++row) spin.heart[static_cast<size_t>(reel - 1)] |= Cell(reel, stops[static_cast<size_t>(reel - 1)], row) == Heart;
  return spin;
}

// The lines played are always the first ones, so 5 lines sum lineWin[0] to lineWin[4].
int LineWin(const Spin& spin, int lines) {
  int win = 0;
  for (int line = 0; line < lines; ++line) win += spin.lineWin[static_cast<size_t>(line)];
  return win;
}

int HeartRun(const Spin& spin) {
  int run = 0;
  while (run < kReels && spin.heart[static_cast<size_t>(run)]) ++run;
  // A Heart on reel 1 alone pays nothing; Hearts on reels 1, 2 and 4 give a run of 2, which pays
  // kHeartPays[2] = 2 a line.
  return spin.heart[0] && spin.heart[1] ? run : 0;
}

// Reels 1 and 2 take all their stops; reels 3 to 5 the few given here.
struct Reduced {
  const char* name;
  // Stops of reels 3 to 5, in the order they are visited, which need not be stop order.
  std::array<std::vector<int16_t>, 3> stops;
  int largest;
};

const Reduced kReduced[] = {
    // A Heart stop and a Wild stop on each of reels 3 to 5 (reel 3 at 11 shows both).
    {"HeartAndWild", {{{11, 4}, {6, 10}, {8, 15}}}, 5},
    // Wilds on every row and Hearts on reels 3 to 5, out of stop order: long runs
    // into reel 5, Heart runs of 3 to 5, and many equal wins among the largest.
    {"WildsOutOfOrder", {{{13, 9, 11}, {11, 6, 10}, {16, 7, 14}}}, 40},
    // So many of the largest wins that the last of them is one of many equal
    // wins: those kept must be the first in stop order.
    {"EqualWinsOutOfOrder", {{{11, 4}, {10, 6}, {15, 8}}}, 1000},
};

void PrintTo(const Reduced& reduced, std::ostream* out) { *out << reduced.name; }

class ReducedCycle : public ::testing::TestWithParam<Reduced> {
 protected:
  // Reels 1 and 2 keep the full cycle's stops; only choice.stops[2] to [4], reels 3 to 5, are
  // replaced.
  ReducedCycle() {
    choice = StopChoice::FullCycle();
    for (size_t reel = 2; reel < kReels; ++reel) choice.stops[reel] = GetParam().stops[reel - 2];
  }

  // Visits every combination, nested in the listed order of each reel's stops; choice[reel] takes
  // reels 1 to 5, unlike the 0-based choice.stops.
  template <typename Visit>
  void EachCombination(Visit visit) const {
    Stops stops{};
    for (int16_t a : choice[1])
      for (int16_t b : choice[2])
        for (int16_t c : choice[3])
          for (int16_t d : choice[4])
            for (int16_t e : choice[5]) visit(stops = {a, b, c, d, e});
  }

  // The rest of a feature from the held stops with `left` spins to go: the
  // mean win and the mean of its square, over every sequence of free spins.
  FeatureValue Rest(const Stops& held, int left, int lines) const {
    // Memoised on held stops, spins left and lines, since many sequences meet the same state; no
    // spins left is worth nothing.
    if (left == 0) return {};
    const auto known = rests.find({held, left, lines});
    if (known != rests.end()) return known->second;
    // Expands every stop of each reel whose entry in held is zero; reels 1 and 2 held with two
    // stops on each of reels 3 to 5 give eight draws.
    std::vector<Stops> draws{held};
    for (int reel = 1; reel <= kReels; ++reel) {
      if (held[static_cast<size_t>(reel - 1)]) continue;
      std::vector<Stops> more;
      for (const Stops& draw : draws)
        for (int16_t stop : choice[reel]) {
          Stops next = draw;
          next[static_cast<size_t>(reel - 1)] = stop;
          more.push_back(next);
        }
      draws = more;
    }
    FeatureValue value;
    for (const Stops& draw : draws) {
      const Spin spin = Read(draw);
      int hearts = 0;
      Stops after = held;
      bool again = false;
      for (int reel = 1; reel <= kReels; ++reel) {
        hearts += spin.heart[static_cast<size_t>(reel - 1)];
        // A Heart on a free reel from 3 on holds that stop and sets the spins back to 3; hearts
        // still counts every reel, held ones too.
        if (reel >= 3 && spin.heart[static_cast<size_t>(reel - 1)] && !held[static_cast<size_t>(reel - 1)]) {
          after[static_cast<size_t>(reel - 1)] = draw[static_cast<size_t>(reel - 1)];
          again = true;
        }
      }
      const double win = LineWin(spin, lines) + kHeartPays[static_cast<size_t>(hearts)] * lines;
      const FeatureValue rest = Rest(after, again ? 3 : left - 1, lines);
      value.mean += win + rest.mean;
      // With this spin's win w and the rest R, (w + R) squared averages to w squared plus 2w times
      // mean(R) plus meanSquare(R), since R depends only on the state after.
      value.meanSquare += win * win + 2 * win * rest.mean + rest.meanSquare;
    }
    // Every draw is equally likely, so the plain average is the expectation.
    value.mean /= static_cast<double>(draws.size());
    value.meanSquare /= static_cast<double>(draws.size());
    return rests[{held, left, lines}] = value;
  }

  StopChoice choice;
  // Mutable so that the const Rest can fill it; lines is in the key because the wins depend on it.
  mutable std::map<std::tuple<Stops, int, int>, FeatureValue> rests;
};

TEST_P(ReducedCycle, EveryFigureAgreesWithACountByHand) {
  ExactOptions options;
  options.choice = choice;
  options.threads = 2;
  options.largest = GetParam().largest;
  const ParSheet sheet = CountCycle(options);
  ASSERT_EQ(sheet.byLines.size(), kLineCounts.size());

  uint64_t spins = 0;
  std::array<uint64_t, 52> heartSets{};
  std::map<Stops, uint64_t> triggers;
  EachCombination([&](const Stops& stops) {
    ++spins;
    const Spin spin = Read(stops);
    int sum = 0;
    // Each reel showing a Heart adds its kReelCode, and each sum is counted in its own slot of
    // heartSets.
    for (int reel = 0; reel < kReels; ++reel) sum += spin.heart[static_cast<size_t>(reel)] ? kReelCode[static_cast<size_t>(reel)] : 0;
    ++heartSets[static_cast<size_t>(sum)];
    if (const int run = HeartRun(spin)) {
      Stops held{};
      // Reels 1 to run keep their stops, the others stay zero.
      std::copy_n(stops.begin(), run, held.begin());
      ++triggers[held];
    }
  });
  EXPECT_EQ(sheet.spins, spins);
  EXPECT_EQ(sheet.heartSets, heartSets);
  // Absent states read as 0 from the map, so states never triggered must also count 0 in the
  // sheet.
  for (int held = 0; held < kHeldStates; ++held)
    EXPECT_EQ(sheet.triggers[static_cast<size_t>(held)], triggers[HeldStops(held)]) << held;
  EXPECT_GT(triggers.size(), 10u);

  for (size_t t = 0; t < kLineCounts.size(); ++t) {
    const int lines = kLineCounts[t];
    const LineCountTally& tally = sheet.byLines[t];
    SCOPED_TRACE(lines);
    ASSERT_EQ(tally.lines, lines);
    uint64_t hits = 0;
    std::array<uint64_t, kWinBands> bands{};
    std::array<std::array<uint64_t, 6>, kLineSymbolCount> pays{};
    int64_t lineWin = 0, heartWin = 0, squares = 0;
    double featureWin = 0;
    std::vector<BigWin> largest;
    EachCombination([&](const Stops& stops) {
      const Spin spin = Read(stops);
      for (int line = 0; line < lines; ++line)
        for (size_t symbol = 0; symbol < kLineSymbolCount; ++symbol)
          for (size_t count = 0; count < 6; ++count) pays[symbol][count] += spin.pays[static_cast<size_t>(line)][symbol][count];
      const int run = HeartRun(spin);
      const int line = LineWin(spin, lines), heart = kHeartPays[static_cast<size_t>(run)] * lines, win = line + heart;
      lineWin += line;
      heartWin += heart;
      squares += int64_t{win} * win;
      hits += win > 0;
      // Band edges fall after 20, 45 and 449: a win of 45 lands in band 2, one of 46 in band 3.
      ++bands[win == 0 ? 0 : win <= 20 ? 1 : win <= 45 ? 2 : win <= 449 ? 3 : 4];
      if (win > 0) largest.push_back({win, stops});
      if (run) {
        Stops held{};
        std::copy_n(stops.begin(), run, held.begin());
        const FeatureValue rest = Rest(held, 3, lines);
        const FeatureValue& counted = tally.feature[static_cast<size_t>(HeldIndex(held))];
        EXPECT_NEAR(counted.mean, rest.mean, 1e-9 * rest.mean);
        EXPECT_NEAR(counted.meanSquare, rest.meanSquare, 1e-9 * rest.meanSquare);
        featureWin += rest.mean;
      }
    });
    // Losing spins are counted into band 0 above but compared as zero.
    bands[0] = 0;
    // Largest first, equal wins in stop order, then cut to options.largest, which
    // EqualWinsOutOfOrder depends on.
    std::sort(largest.begin(), largest.end(),
              [](const BigWin& a, const BigWin& b) { return a.win != b.win ? a.win > b.win : a.stops < b.stops; });
    if (largest.size() > static_cast<size_t>(options.largest)) largest.resize(static_cast<size_t>(options.largest));

    EXPECT_EQ(tally.hits, hits);
    EXPECT_EQ(tally.bands, bands);
    EXPECT_EQ(tally.linePays, pays);
    EXPECT_EQ(tally.lineWin, lineWin);
    EXPECT_EQ(tally.heartWin, heartWin);
    EXPECT_EQ(tally.winSquares, squares);
    EXPECT_EQ(tally.largest, largest);
    const LineCountFigures figures = Figures(sheet, tally);
    // Each trigger adds the feature's mean value from three free spins, and the total is divided
    // by the coins bet, one a line on every spin.
    EXPECT_NEAR(figures.totalReturn, (static_cast<double>(lineWin + heartWin) + featureWin) / static_cast<double>(spins * lines), 1e-12);
    EXPECT_NEAR(figures.hitFrequency, static_cast<double>(hits) / static_cast<double>(spins), 1e-15);
  }
}

TEST_P(ReducedCycle, SameFiguresOnAnyNumberOfThreads) {
  ExactOptions options;
  options.choice = choice;
  // Line counts out of their usual order and 1 against 3 threads; even the doubles must match
  // exactly.
  options.lineCounts = {9, 1};
  options.threads = 1;
  const ParSheet one = CountCycle(options);
  options.threads = 3;
  const ParSheet three = CountCycle(options);
  EXPECT_EQ(one.triggers, three.triggers);
  EXPECT_EQ(one.heartSets, three.heartSets);
  for (size_t t = 0; t < one.byLines.size(); ++t) {
    EXPECT_EQ(one.byLines[t].winSquares, three.byLines[t].winSquares);
    EXPECT_EQ(one.byLines[t].largest, three.byLines[t].largest);
    EXPECT_EQ(one.byLines[t].triggerWin, three.byLines[t].triggerWin);
    for (int held = 0; held < kHeldStates; ++held)
      EXPECT_EQ(one.byLines[t].feature[static_cast<size_t>(held)].mean, three.byLines[t].feature[static_cast<size_t>(held)].mean);
  }
}

INSTANTIATE_TEST_SUITE_P(Choices, ReducedCycle, ::testing::ValuesIn(kReduced),
                         [](const ::testing::TestParamInfo<Reduced>& choice) { return std::string(choice.param.name); });

}  // namespace
}  // namespace varlo::odds
