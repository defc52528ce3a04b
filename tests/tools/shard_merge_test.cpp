// A run cut into shards and merged gives the figures of the run on one process,
// to the last bit, whatever the number of shards and the order of the parts;
// parts that do not make one whole run are refused, naming the part.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <random>

#include "tools/odds/odds_report.h"
#include "tools/odds/run_part.h"

namespace varlo::odds {
namespace {

// Through text and back, as the parts travel between machines.
Part Travelled(const nlohmann::json& part, int index) {
  return Part{"part-" + std::to_string(index) + ".json", nlohmann::json::parse(part.dump())};
}

// Every shard's part, handed to the merge in a shuffled order.
std::vector<Part> SimulationParts(const SimulationOptions& options, bool withExact, int count) {
  std::vector<Part> parts;
  for (int k = 0; k < count; ++k)
    parts.push_back(Travelled(SimulationPart(options, withExact, {k, count}, PlayShard(options, {k, count})), k));
  std::shuffle(parts.begin(), parts.end(), std::mt19937(static_cast<unsigned>(count)));
  return parts;
}

std::vector<Part> ExactParts(const ExactOptions& options, int count) {
  std::vector<Part> parts;
  for (int k = 0; k < count; ++k) parts.push_back(Travelled(ExactPart(options, {k, count}, CountShare(options, {k, count})), k));
  std::shuffle(parts.begin(), parts.end(), std::mt19937(static_cast<unsigned>(count)));
  return parts;
}

TEST(Shard, BlocksCoverEveryItemOnce) {
  for (const uint64_t items : {0u, 1u, 7u, 16u, 484u, 1001u})
    for (const int count : {1, 2, 3, 8, 13, 500}) {
      uint64_t next = 0;
      for (int k = 0; k < count; ++k) {
        const Shard shard{k, count};
        ASSERT_EQ(shard.First(items), next) << items << " items, shard " << k << " of " << count;
        ASSERT_LE(shard.End(items) - shard.First(items), items / static_cast<uint64_t>(count) + 1);
        next = shard.End(items);
      }
      EXPECT_EQ(next, items) << items << " items in " << count;
    }
}

TEST(Shard, ReadsOnlyKOfN) {
  EXPECT_EQ(ParseShard("3/8"), (Shard{3, 8}));
  EXPECT_EQ(ParseShard("0/1"), (Shard{0, 1}));
  for (const char* bad : {"8/8", "-1/8", "3", "3/", "/8", "3/0", "a/8", "3/8x", "1/2000000", " 1/2"})
    EXPECT_THROW(ParseShard(bad), std::invalid_argument) << bad;
}

struct SimulationCase {
  const char* name;
  int players;
  double precision;
  GamblePolicy gamble;
  bool regulated;
};

void PrintTo(const SimulationCase& row, std::ostream* out) { *out << row.name; }

class ShardedSimulation : public ::testing::TestWithParam<SimulationCase> {
 protected:
  SimulationOptions Options() const {
    SimulationOptions options;
    options.player.spins = 1000;
    options.player.checkpoints = {500, 1000};
    options.player.gamble = GetParam().gamble;
    options.player.regulation = {GetParam().regulated, GetParam().regulated};
    options.players = GetParam().players;
    options.precision = GetParam().precision;
    options.seed = 17;
    options.threads = 2;
    options.tracedPlayers = 3;
    return options;
  }
};

TEST_P(ShardedSimulation, MergedEqualsTheRunOnOneProcess) {
  const SimulationOptions options = Options();
  const Simulation one = Simulate(options);
  const std::string report = SimulationText(options, one, 0.5) + SimulationJson(options, one, 0.5).dump();
  for (const int count : {1, 3, 8, GetParam().players + 5}) {
    SCOPED_TRACE(count);
    const auto merged = std::get<MergedSimulation>(Merge(SimulationParts(options, true, count), 1));
    EXPECT_TRUE(merged.withExact);
    ASSERT_EQ(merged.sim.players.size(), one.players.size());
    EXPECT_EQ(SimulationText(merged.options, merged.sim, 0.5) + SimulationJson(merged.options, merged.sim, 0.5).dump(), report);
    EXPECT_EQ(merged.sim.returnToPlayer.halfWidth, one.returnToPlayer.halfWidth);
    for (size_t i = 0; i < one.players.size(); ++i) {
      EXPECT_EQ(merged.sim.players[i].gambleLost, one.players[i].gambleLost) << i;
      // The picture's players come through the parts with every point.
      ASSERT_EQ(merged.sim.players[i].trace.size(), one.players[i].trace.size()) << i;
      if (!one.players[i].trace.empty()) {
        EXPECT_EQ(merged.sim.players[i].trace.back().won, one.players[i].trace.back().won);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ShardedSimulation,
    ::testing::Values(SimulationCase{"Regulated", 21, 0, {}, true},
                      SimulationCase{"GamblingUnregulated", 12, 0, {GamblePolicy::Guess::Suit, 2}, false},
                      // Rounds of 16 players until the interval is 3.5 points either side: met before the last round.
                      SimulationCase{"StoppedByThePrecision", 64, 3.5, {}, true},
                      SimulationCase{"PrecisionNeverMet", 40, 1e-6, {}, true}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ShardedSimulation, ThePrecisionStopsTheMergeWhereTheRunStops) {
  SimulationOptions options;
  options.player.spins = 1000;
  options.players = 64;
  options.precision = 3.5;
  options.seed = 17;
  options.threads = 2;
  const Simulation one = Simulate(options);
  // The case above must stop early for its comparison to cover the cut.
  EXPECT_LT(one.players.size(), 64u);
  EXPECT_EQ(one.players.size() % kPlayersPerRound, 0u);
}

class ShardedCount : public ::testing::Test {
 protected:
  ShardedCount() {
    // Reels 1 and 2 on their Heart stops and two more, reels 3 to 5 on two stops each: a count of
    // a few hundred combinations in a few dozen jobs, with Hearts and Wilds still in it.
    for (int reel = 1; reel <= 2; ++reel) {
      auto& stops = options.choice.stops[static_cast<size_t>(reel - 1)];
      std::erase_if(stops, [reel](int16_t stop) { return stop > 2 && HeartStopNumber(reel, stop) == 0; });
    }
    options.choice.stops[2] = {11, 4};
    options.choice.stops[3] = {6, 10};
    options.choice.stops[4] = {8, 15};
    options.lineCounts = {1, 5, 9};
    options.largest = 7;
    options.threads = 2;
  }
  std::string Report(const ParSheet& sheet) const {
    std::vector<LineCountFigures> figures;
    for (const LineCountTally& tally : sheet.byLines) figures.push_back(Figures(sheet, tally));
    return ParSheetText(sheet, figures) + ParSheetJson(sheet, figures).dump();
  }
  ExactOptions options;
};

TEST_F(ShardedCount, MergedEqualsTheCountOnOneProcess) {
  const ParSheet sheet = CountCycle(options);
  // The feature is in the count: its value comes from the chain the merge works out again.
  ASSERT_GT(std::count_if(sheet.triggers.begin(), sheet.triggers.end(), [](uint64_t n) { return n > 0; }), 3);
  const std::string one = Report(sheet);
  const int jobs = static_cast<int>(CycleJobs(options.choice));
  // More shards than jobs too: the shards beyond them count nothing and still belong to the run.
  for (const int count : {1, 2, 7, jobs + 5}) {
    const auto merged = std::get<MergedExact>(Merge(ExactParts(options, count), 2));
    EXPECT_EQ(Report(merged.sheet), one) << count << " shards";
  }
}

// A part changed by hand, or from another run; the merge must name it.
struct Refusal {
  const char* name;
  std::function<void(std::vector<Part>&)> spoil;
  const char* said;  // besides the part's name
  const char* part;
};

void PrintTo(const Refusal& row, std::ostream* out) { *out << row.name; }

class MergeRefuses : public ::testing::TestWithParam<Refusal> {};

TEST_P(MergeRefuses, NamingThePart) {
  SimulationOptions options;
  options.player.spins = 500;
  options.player.checkpoints = {100};
  options.players = 8;
  options.seed = 4;
  std::vector<Part> parts;
  for (int k = 0; k < 4; ++k) parts.push_back(Travelled(SimulationPart(options, false, {k, 4}, PlayShard(options, {k, 4})), k));
  GetParam().spoil(parts);
  try {
    Merge(parts, 1);
    FAIL() << "merged";
  } catch (const MergeError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find(GetParam().said), std::string::npos) << message;
    EXPECT_NE(message.find(GetParam().part), std::string::npos) << message;
  }
}

void SetRun(std::vector<Part>& parts, size_t which, const char* key, const nlohmann::json& value) {
  parts[which].json["run"][key] = value;
}

INSTANTIATE_TEST_SUITE_P(
    Parts, MergeRefuses,
    ::testing::Values(
        Refusal{"AnotherSeed", [](auto& p) { SetRun(p, 2, "seed", 5); }, "seed 5, not 4", "part-2.json"},
        Refusal{"AnotherLineCount", [](auto& p) { SetRun(p, 1, "lines", 3); }, "lines 3, not 9", "part-1.json"},
        Refusal{"AnotherBet", [](auto& p) { SetRun(p, 3, "betperline", 2); }, "coins a line 2", "part-3.json"},
        Refusal{"AnotherGamble", [](auto& p) { SetRun(p, 1, "gamble", "colour"); }, "gamble colour, not never", "part-1.json"},
        Refusal{"AnotherVersion", [](auto& p) { SetRun(p, 3, "version", "0.9"); }, "program version 0.9", "part-3.json"},
        Refusal{"Unregulated", [](auto& p) { SetRun(p, 2, "keepDraw", false); }, "keep draw", "part-2.json"},
        Refusal{"AShardMissing", [](auto& p) { p.erase(p.begin() + 2); }, "shard 2 of 4 is missing", "parts given: 3"},
        Refusal{"AShardTwice",
                [](auto& p) {
                  p[3] = p[1];
                  p[3].name = "copy.json";
                },
                "repeats shard 1 of 4", "copy.json"},
        Refusal{"CutIntoOtherShards", [](auto& p) { p[2].json["shard"] = {{"index", 2}, {"count", 5}}; }, "shard 2 of 5", "part-2.json"},
        Refusal{"APlayerLeftOut", [](auto& p) { p[1].json["playerCounts"].erase(0); }, "its players", "part-1.json"},
        Refusal{"ACountDamaged", [](auto& p) { p[0].json["playerCounts"][1][2] = -1.5; }, "whole number", "part-0.json"},
        Refusal{"NoPart", [](auto& p) { p[3].json = {{"mode", "simulate"}}; }, "no part of a sharded run", "part-3.json"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(MergeRefuses, ACountOfTheCycleAmongPlayers) {
  SimulationOptions options;
  options.player.spins = 100;
  options.players = 2;
  ExactOptions count;
  count.choice.stops = {{{1}, {2}, {3}, {4}, {5}}};
  count.lineCounts = {9};
  const std::vector<Part> parts = {Travelled(SimulationPart(options, false, {0, 2}, PlayShard(options, {0, 2})), 0),
                                   Travelled(ExactPart(count, {1, 2}, CountShare(count, {1, 2})), 1)};
  EXPECT_THROW(
      {
        try {
          Merge(parts, 1);
        } catch (const MergeError& e) {
          EXPECT_NE(std::string(e.what()).find("part-1.json is of another run than part-0.json: kind of run exact"),
                    std::string::npos)
              << e.what();
          throw;
        }
      },
      MergeError);
}

}  // namespace
}  // namespace varlo::odds
