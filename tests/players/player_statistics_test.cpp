// The statistics captions from the machine's meters, without a window.
#include <gtest/gtest.h>

#include "players/player_statistics.h"

namespace varlo {
namespace {

// One row per caption: the five meters copied into a MachineState, the statistic asked for, and
// the expected caption, or nullopt where none is given.
struct StatsCase {
  const char* name;
  int32_t bank, wager, total, games, amountinvested;
  Statistic statistic;
  std::optional<std::string> caption;
};

class StatisticsTest : public ::testing::TestWithParam<StatsCase> {};

// Only the five listed meters are set; the rest keep MachineState's defaults.
TEST_P(StatisticsTest, CaptionIsTitleAndNumber) {
  const StatsCase& c = GetParam();
  MachineState s;
  s.bank = c.bank;
  s.wager = c.wager;
  s.total = c.total;
  s.games = c.games;
  s.amountinvested = c.amountinvested;
  EXPECT_EQ(PlayerStatistics(s).Caption(c.statistic), c.caption);
}

// The rows expect the returned percentage to be total times 100 over wager with the fraction
// dropped. For example, 879 of 1000 gives 87, 450 of 90 gives 500, and 2147483647 on a wager of 1
// gives 214748364700, past 32 bits. A wager of zero or below gives no caption. Winning/losing is
// bank minus amountinvested: 80 - 100 = -20, and 2147483647 - (-2147483648) = 4294967295.
INSTANTIATE_TEST_SUITE_P(
    Meters, StatisticsTest,
    ::testing::Values(
        StatsCase{"Returned87", 0, 100, 87, 5, 0, Statistic::returned, "Returned To Player     % 87"},
        StatsCase{"Returned879RoundsDown", 0, 1000, 879, 5, 0, Statistic::returned, "Returned To Player     % 87"},
        // 0.29 x 100 is 28.999... in floating point; the player won 29 of 100.
        StatsCase{"Returned29Exact", 0, 100, 29, 5, 0, Statistic::returned, "Returned To Player     % 29"},
        StatsCase{"Returned57Exact", 0, 100, 57, 5, 0, Statistic::returned, "Returned To Player     % 57"},
        StatsCase{"ReturnedAboveHundred", 0, 90, 450, 5, 0, Statistic::returned, "Returned To Player     % 500"},
        StatsCase{"ReturnedHugeTotal", 0, 1, 2147483647, 5, 0, Statistic::returned,
                  "Returned To Player     % 214748364700"},
        StatsCase{"ReturnedNegativeRoundsDown", 0, 100, -1, 5, 0, Statistic::returned, "Returned To Player     % -1"},
        StatsCase{"NoWagerNoPercentage", 0, 0, 50, 3, 0, Statistic::returned, std::nullopt},
        StatsCase{"NegativeWagerNoPercentage", 0, -10, 50, 3, 0, Statistic::returned, std::nullopt},
        StatsCase{"Losing", 80, 0, 0, 1, 100, Statistic::winlose, "Winning/Losing           -20"},
        StatsCase{"WinLoseBeyond32Bits", 2147483647, 0, 0, 1, -2147483647 - 1, Statistic::winlose,
                  "Winning/Losing           4294967295"},
        StatsCase{"Games", 0, 0, 0, 12, 0, Statistic::games, "Games Played            12"},
        StatsCase{"Wager", 0, 345, 0, 12, 0, Statistic::wager, "Total Wagered           345"},
        StatsCase{"Won", 0, 0, 87, 12, 0, Statistic::totalwon, "Total Won                   87"},
        StatsCase{"Invested", 0, 0, 0, 12, -100, Statistic::invested, "Total Invested             -100"}),
    [](const auto& row) { return std::string(row.param.name); });

// Each title set pads the same title to its own width. Title for returned is the Opening title
// followed by "% ".
TEST(StatisticsTitles, OpeningAndSelectionHaveTheirOwnSpacing) {
  EXPECT_EQ(PlayerStatistics::TitleOnly(Statistic::games, TitleSet::Opening), "Games Played      ");
  EXPECT_EQ(PlayerStatistics::TitleOnly(Statistic::games, TitleSet::SlotSelection), "Games Played          ");
  EXPECT_EQ(PlayerStatistics::TitleOnly(Statistic::returned, TitleSet::Opening), "Returned To Player     ");
  EXPECT_EQ(PlayerStatistics::TitleOnly(Statistic::returned, TitleSet::SlotSelection), "Returned To Player ");
  EXPECT_EQ(PlayerStatistics::Title(Statistic::returned), "Returned To Player     % ");
}

}  // namespace
}  // namespace varlo
