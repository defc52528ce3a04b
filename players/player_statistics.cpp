/*
 * Turns the machine's meters into the options window's six statistic captions. The constructor
 * copies five meters from a MachineState. Caption picks a statistic's number from a copied meter,
 * ReturnedPercent or WinningLosing, then appends the number's decimal text to the title. The
 * titles come from one table indexed by the enum's value, so the table's rows must follow the
 * enum's order.
 */
#include "players/player_statistics.h"

#include <array>
#include <string_view>

namespace varlo {

namespace {

struct Titles {
  std::string_view withNumber, opening, selection;
};

// The blanks are the labels' own spacing and part of their text.
constexpr std::array<Titles, kStatistics> kTitles = {{
    {"Games Played            ", "Games Played      ", "Games Played          "},
    {"Total Wagered           ", "Total Wagered     ", "Total Wagered         "},
    {"Total Won                   ", "Total Won      ", "Total Won          "},
    {"Winning/Losing           ", "Winning/Losing     ", "Winning/Losing      "},
    {"Returned To Player     % ", "Returned To Player     ", "Returned To Player "},
    {"Total Invested             ", "Total Invested      ", "Total Invested     "},
}};

// The enumerator's value is the table row, so only the six named Statistic values may be passed.
const Titles& TitlesOf(Statistic statistic) { return kTitles[static_cast<size_t>(statistic)]; }

// Division rounded towards minus infinity, for the percentage of a record whose
// total has gone below zero.
int64_t FloorDiv(int64_t numerator, int64_t denominator) {
  const int64_t quotient = numerator / denominator;
  // C++ division truncates towards zero, so the quotient drops by one when there is a remainder
  // and the signs differ: -7 / 2 gives -3 with remainder -1, and so -4.
  return (numerator % denominator != 0 && (numerator < 0) != (denominator < 0)) ? quotient - 1 : quotient;
}

}  // namespace

PlayerStatistics::PlayerStatistics(const MachineState& state)
    : bank_(state.bank),
      wager_(state.wager),
      total_(state.total),
      games_(state.games),
      amountinvested_(state.amountinvested) {}

std::optional<int64_t> PlayerStatistics::ReturnedPercent() const {
  if (wager_ <= 0) return std::nullopt;
  // Whole coins in 64 bits: exact, where a floating-point quotient reads 29 of
  // 100 as 28.999... and would show 28.
  return FloorDiv(total_ * 100, wager_);
}

int64_t PlayerStatistics::WinningLosing() const { return bank_ - amountinvested_; }

std::optional<std::string> PlayerStatistics::Caption(Statistic statistic) const {
  std::optional<int64_t> number;
  switch (statistic) {
    case Statistic::games: number = games_; break;
    case Statistic::wager: number = wager_; break;
    case Statistic::totalwon: number = total_; break;
    case Statistic::winlose: number = WinningLosing(); break;
    // Only this case can leave the number empty, when wager_ is zero or below, and then Caption
    // returns none.
    case Statistic::returned: number = ReturnedPercent(); break;
    case Statistic::invested: number = amountinvested_; break;
  }
  if (!number) return std::nullopt;
  return Title(statistic) + std::to_string(*number);
}

std::string PlayerStatistics::Title(Statistic statistic) { return std::string(TitlesOf(statistic).withNumber); }

std::string PlayerStatistics::TitleOnly(Statistic statistic, TitleSet set) {
  const Titles& titles = TitlesOf(statistic);
  // Any set other than Opening yields the slot-selection spelling.
  return std::string(set == TitleSet::Opening ? titles.opening : titles.selection);
}

}  // namespace varlo
