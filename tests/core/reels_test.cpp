// The strips, the stops read through the window, the lines and the reel codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "core/pay_table.h"
#include "core/reels.h"

namespace varlo {
namespace {

// The stop table as the machine's design sheet lists it: top / middle / bottom per reel.
const char* const kStopSheet[kStops][kReels] = {
    {"Heart/Jack/Seven", "Eight/Wild/King", "Teddy/Ten/Queen", "Seven/Teddy/Queen", "Ten/Chick/King"},
    {"Jack/Seven/Ten", "Wild/King/Ace", "Ten/Queen/Rose", "Teddy/Queen/Nine", "Chick/King/Queen"},
    {"Seven/Ten/Rose", "King/Ace/Ten", "Queen/Rose/Varlo", "Queen/Nine/Ten", "King/Queen/Rings"},
    {"Ten/Rose/Nine", "Ace/Ten/Jack", "Rose/Varlo/Jack", "Nine/Ten/Chick", "Queen/Rings/Eight"},
    {"Rose/Nine/Teddy", "Ten/Jack/Rose", "Varlo/Jack/Eight", "Ten/Chick/Heart", "Rings/Eight/Ace"},
    {"Nine/Teddy/Eight", "Jack/Rose/Eight", "Jack/Eight/Ten", "Chick/Heart/Eight", "Eight/Ace/Seven"},
    {"Teddy/Eight/Queen", "Rose/Eight/Heart", "Eight/Ten/King", "Heart/Eight/Rings", "Ace/Seven/Heart"},
    {"Eight/Queen/Nine", "Eight/Heart/Ten", "Ten/King/Teddy", "Eight/Rings/Teddy", "Seven/Heart/Eight"},
    {"Queen/Nine/Ten", "Heart/Ten/Seven", "King/Teddy/Wild", "Rings/Teddy/Wild", "Heart/Eight/Jack"},
    {"Nine/Ten/Teddy", "Ten/Seven/Teddy", "Teddy/Wild/Nine", "Teddy/Wild/Jack", "Eight/Jack/Rose"},
    {"Ten/Teddy/Wild", "Seven/Teddy/Jack", "Wild/Nine/Heart", "Wild/Jack/Ten", "Jack/Rose/Queen"},
    {"Teddy/Wild/Eight", "Teddy/Jack/Queen", "Nine/Heart/Ace", "Jack/Ten/King", "Rose/Queen/Varlo"},
    {"Wild/Eight/Queen", "Jack/Queen/King", "Heart/Ace/Queen", "Ten/King/Rose", "Queen/Varlo/Nine"},
    {"Eight/Queen/Rose", "Queen/King/Nine", "Ace/Queen/Rings", "King/Rose/Eight", "Varlo/Nine/Wild"},
    {"Queen/Rose/Chick", "King/Nine/Rings", "Queen/Rings/Seven", "Rose/Eight/Jack", "Nine/Wild/Teddy"},
    {"Rose/Chick/Varlo", "Nine/Rings/Chick", "Rings/Seven/Chick", "Eight/Jack/Varlo", "Wild/Teddy/King"},
    {"Chick/Varlo/King", "Rings/Chick/Queen", "Seven/Chick/Ace", "Jack/Varlo/Seven", "Teddy/King/Eight"},
    {"Varlo/King/Ace", "Chick/Queen/Nine", "Chick/Ace/Eight", "Varlo/Seven/Nine", "King/Eight/Rose"},
    {"King/Ace/Seven", "Queen/Nine/Varlo", "Ace/Eight/Jack", "Seven/Nine/Ace", "Eight/Rose/Seven"},
    {"Ace/Seven/Rings", "Nine/Varlo/Seven", "Eight/Jack/King", "Nine/Ace/Chick", "Rose/Seven/Jack"},
    {"Seven/Rings/Heart", "Varlo/Seven/Ten", "Jack/King/Seven", "Ace/Chick/Seven", "Seven/Jack/Ten"},
    {"Rings/Heart/Jack", "Seven/Ten/Ace", "King/Seven/Nine", "Chick/Seven/Rings", "Jack/Ten/Nine"},
};

// Each stop shows three consecutive strip symbols and the next stop moves one symbol on, so on
// reel 1 the middle of stop 1 (Jack) is the top of stop 2, and stop 22 (Rings/Heart/Jack) wraps
// back to the Heart that tops stop 1.
TEST(Reels, StopTableIsTheStripSeenThroughTheWindow) {
  for (int stop = 1; stop <= kStops; ++stop)
    for (int reel = 1; reel <= kReels; ++reel) {
      std::ostringstream shown;
      shown << SymbolName(StopSymbol(reel, stop, Row::Top)) << '/' << SymbolName(StopSymbol(reel, stop, Row::Middle))
            << '/' << SymbolName(StopSymbol(reel, stop, Row::Bottom));
      // Reels and stops are numbered from 1 in StopSymbol but the sheet is indexed from 0, hence
      // the minus ones.
      EXPECT_EQ(shown.str(), kStopSheet[stop - 1][reel - 1]) << "reel " << reel << " stop " << stop;
    }
}

TEST(Reels, EachStripHasOneWildAndItsHearts) {
  const int hearts[kReels] = {2, 1, 1, 1, 1};
  // kStrips is indexed from 0 here, unlike StopSymbol; the streamed reel + 1 names a failing reel
  // in its 1-based numbering.
  for (int reel = 0; reel < kReels; ++reel) {
    EXPECT_EQ(std::ranges::count(kStrips[reel], Symbol::Wild), 1) << reel + 1;
    EXPECT_EQ(std::ranges::count(kStrips[reel], Symbol::Heart), hearts[reel]) << reel + 1;
  }
}

// For every reel the three lines listed for each row must together name every line from 1 to
// kLines exactly once, so each line passes through one and only one row of that reel.
TEST(Reels, EveryCellLiesOnThreeLinesAndEveryLineCrossesEachReelOnce) {
  for (int reel = 0; reel < kReels; ++reel) {
    std::multiset<int> seen;
    for (int row = 0; row < kRows; ++row)
      for (int16_t line : kRowLines[reel][row]) seen.insert(line);
    for (int line = 1; line <= kLines; ++line) EXPECT_EQ(seen.count(line), 1u) << "reel " << reel + 1;
  }
  // The geometry seen from the reels, as the design sheet draws it.
  EXPECT_EQ(kRowLines[0][0], (std::array<int16_t, 3>{2, 4, 6}));
  EXPECT_EQ(kRowLines[2][2], (std::array<int16_t, 3>{3, 4, 9}));
  EXPECT_EQ(kRowLines[3][1], (std::array<int16_t, 3>{1, 4, 5}));
}

// Each of the 32 subsets of the five reels is summed over kReelCode; 32 distinct sums mean any sum
// names exactly one set of reels, and the largest, 51, is all five codes together.
TEST(Reels, EverySetOfReelsHasItsOwnSum) {
  std::set<int> sums;
  for (unsigned mask = 0; mask < 32; ++mask) {
    int sum = 0;
    for (int reel = 0; reel < kReels; ++reel)
      if (mask & (1u << reel)) sum += kReelCode[reel];
    sums.insert(sum);
  }
  EXPECT_EQ(sums.size(), 32u);
  EXPECT_EQ(*sums.rbegin(), 51);
}

// A sum of reel codes and the run length expected for it.
struct CountCase {
  int sum;
  int count;
};
class CountBySum : public ::testing::TestWithParam<CountCase> {};
// CountFromSum gives the length of the unbroken run of reels starting at reel 1 within the set the
// sum names; a set without reel 1 counts 0 whatever else it holds.
TEST_P(CountBySum, RunFromReelOne) { EXPECT_EQ(CountFromSum(GetParam().sum), GetParam().count); }
// The cases fit reel codes of 8, 7, 6, 10 and 20: 25 = 8 + 7 + 10 holds reels 1 and 2 then skips
// reel 3, so it counts 2, while 43 = 7 + 6 + 10 + 20 lacks reel 1 and counts 0.
INSTANTIATE_TEST_SUITE_P(
    Sums, CountBySum,
    ::testing::Values(CountCase{0, 0}, CountCase{7, 0}, CountCase{43, 0}, CountCase{8, 1}, CountCase{14, 1},
                      CountCase{18, 1}, CountCase{24, 1}, CountCase{28, 1}, CountCase{34, 1}, CountCase{38, 1},
                      CountCase{44, 1}, CountCase{15, 2}, CountCase{25, 2}, CountCase{35, 2}, CountCase{45, 2},
                      CountCase{21, 3}, CountCase{41, 3}, CountCase{31, 4}, CountCase{51, 5}));

}  // namespace
}  // namespace varlo
