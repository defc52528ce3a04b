// The machine's random source: uniform, reproducible by seed, independent streams.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "core/machine.h"
#include "core/null_cabinet.h"
#include "core/random_source.h"
#include "tests/support/machine_door.h"

namespace varlo {
namespace {

// Known answers, worked out apart from this code: a short Python model of the
// generator written from its published description (SplitMix64 fills the four
// words from the seed, then xoshiro256**), first checked against the published
// reference outputs for the state {1, 2, 3, 4} (11520, 0, 1509978240, ...).
// The model gave the outputs for seed 2026; the stops are the whole part of
// (output >> 11) x 2^-53 x 22, plus 1, which it also worked out in whole numbers.
constexpr uint64_t kSeed = 2026;
constexpr std::array<uint64_t, 5> kFirstOutputs = {0x92e011592e98ae15, 0x489f37946d6d18d8, 0xd0009e279d9cdeda,
                                                   0xe4c7dca786d56702, 0xcfe18b79c1223aca};
constexpr std::array<int16_t, 5> kFirstStops = {13, 7, 18, 20, 18};
constexpr std::array<uint64_t, 3> kOutputsAfterJump = {0x3b9dea13dbf7737f, 0x8f6aedc7b6ef6444, 0x55beaba3e693048e};

TEST(SeededRandom, KnownOutputsForASeed) {
  SeededRandom random(kSeed);
  for (uint64_t expected : kFirstOutputs) EXPECT_EQ(random.Next(), expected);
  SeededRandom jumped(kSeed);
  jumped.Jump();
  for (uint64_t expected : kOutputsAfterJump) EXPECT_EQ(jumped.Next(), expected);
  EXPECT_EQ(SeededRandom(kSeed).Uniform(), static_cast<double>(kFirstOutputs[0] >> 11) * 0x1.0p-53);
}

TEST(SeededRandom, KnownOutputsStopTheReelsWhereTheModelSays) {
  NullCabinet face;
  SeededRandom random(kSeed);
  Machine machine(face, random);
  varlo::testing::MachineDoor::StopReels(machine);
  for (int reel = 1; reel <= kReels; ++reel)
    EXPECT_EQ(machine.state().reelstop[reel], kFirstStops[static_cast<size_t>(reel - 1)]) << "reel " << reel;
}

TEST(SeededRandom, StopsAreEquallyLikely) {
  SeededRandom random(12345);
  constexpr int kDraws = 22 * 20000;
  std::array<int, 23> counts{};
  for (int i = 0; i < kDraws; ++i) {
    const int stop = random.Draw(22);
    ASSERT_GE(stop, 1);
    ASSERT_LE(stop, 22);
    ++counts[static_cast<size_t>(stop)];
  }
  double chiSquare = 0;
  for (int stop = 1; stop <= 22; ++stop) chiSquare += std::pow(counts[static_cast<size_t>(stop)] - 20000.0, 2) / 20000.0;
  EXPECT_LT(chiSquare, 46.8);  // 21 degrees of freedom, p = 0.001
}

TEST(SeededRandom, ReelsDrawnOneAfterAnotherAreIndependent) {
  // Pairs of consecutive draws, as reels 1 and 2 of one spin: every pair of stops equally likely.
  SeededRandom random(777);
  std::array<int, 22 * 22> pairs{};
  constexpr int kPerCell = 200;
  for (int i = 0; i < 22 * 22 * kPerCell; ++i) {
    const int a = random.Draw(22) - 1;
    const int b = random.Draw(22) - 1;
    ++pairs[static_cast<size_t>(a * 22 + b)];
  }
  double chiSquare = 0;
  for (int count : pairs) chiSquare += std::pow(count - double{kPerCell}, 2) / kPerCell;
  EXPECT_LT(chiSquare, 483 + 4.0 * std::sqrt(2 * 483.0));
}

TEST(SeededRandom, SameSeedSameSequenceAndJumpGivesAnotherStream) {
  SeededRandom a(99), b(99), c(99);
  c.Jump();
  int same = 0;
  for (int i = 0; i < 1000; ++i) {
    const uint64_t x = a.Next();
    EXPECT_EQ(x, b.Next());
    same += x == c.Next();
  }
  EXPECT_EQ(same, 0);
}

TEST(SeededRandom, UniformStaysBelowOne) {
  SeededRandom random(1);
  for (int i = 0; i < 100000; ++i) {
    const double u = random.Uniform();
    ASSERT_GE(u, 0.0);
    ASSERT_LT(u, 1.0);
  }
}

}  // namespace
}  // namespace varlo
