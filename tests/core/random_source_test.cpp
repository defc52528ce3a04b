// The machine's random source: uniform, reproducible by seed, independent streams.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "core/random_source.h"

namespace varlo {
namespace {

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
