// Meter captions: coins and dollars.
#include "core/money.h"

#include <gtest/gtest.h>

#include <climits>

namespace varlo {
namespace {

// One row of the table: a signed coin count and the two captions the meters must show for it, the
// plain count and the same amount read as dollars.
struct CaptionCase {
  int64_t coins;
  const char* coinsCaption;
  const char* dollarsCaption;
};

class CaptionPairs : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(CaptionPairs, CoinsAndDollars) {
  const auto& c = GetParam();
  EXPECT_EQ(FormatCoins(c.coins), c.coinsCaption);
  // The dollar caption is the count over 100 with trailing zeros dropped, so 90 gives "$ 0.9", 100
  // gives "$ 1" and 1230 gives "$ 12.3"; a negative count keeps its sign after the dollar mark, as
  // -50 giving "$ -0.5" shows.
  EXPECT_EQ(FormatDollars(c.coins), c.dollarsCaption);
}

// The last two rows take the int32 extremes, where INT32_MIN must give "$ -21474836.48", so the
// split into dollars and cents has to hold at both ends.
INSTANTIATE_TEST_SUITE_P(Meters, CaptionPairs,
                         ::testing::Values(CaptionCase{0, "0", "$ 0"}, CaptionCase{5, "5", "$ 0.05"},
                                           CaptionCase{15, "15", "$ 0.15"}, CaptionCase{90, "90", "$ 0.9"},
                                           CaptionCase{100, "100", "$ 1"}, CaptionCase{725, "725", "$ 7.25"},
                                           CaptionCase{1230, "1230", "$ 12.3"}, CaptionCase{1525, "1525", "$ 15.25"},
                                           CaptionCase{5000, "5000", "$ 50"}, CaptionCase{-50, "-50", "$ -0.5"},
                                           CaptionCase{-1, "-1", "$ -0.01"},
                                           CaptionCase{INT32_MAX, "2147483647", "$ 21474836.47"},
                                           CaptionCase{INT32_MIN, "-2147483648", "$ -21474836.48"}));

}  // namespace
}  // namespace varlo
