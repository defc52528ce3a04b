// The machine's reading of the lines gives the very window and pays that a
// plain cell-by-cell reading of the strips and a scan of every sum of the
// window against the pay table give: for a large random sample, and for every
// one of the 22^5 stop combinations at every line count. The pay table, the
// counts the sums name and the Heart pays are written out here by hand, so the
// scan does not share the machine's own tables.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "core/line_evaluation.h"
#include "core/machine.h"
#include "core/null_cabinet.h"
#include "core/reel_view.h"
#include "core/symbol_window.h"
#include "tests/support/machine_door.h"

namespace varlo {
namespace {

using Stops = std::array<int, kReels>;
using enum Symbol;

constexpr std::array<int, kReels> kCodes = {8, 7, 6, 10, 20};

// Coins per coin bet on the line, by count 1..5, in the order a line's symbols are paid.
struct PayRow {
  Symbol symbol;
  std::array<int, kReels + 1> pays;
};
constexpr std::array<PayRow, 13> kPayTable = {{
    {Varlo, {0, 1, 5, 100, 500, 2500}},
    {Teddy, {0, 0, 0, 10, 50, 400}},
    {Rose, {0, 0, 0, 15, 75, 750}},
    {Rings, {0, 0, 0, 10, 50, 400}},
    {Chick, {0, 0, 0, 10, 40, 250}},
    {Ace, {0, 0, 0, 10, 30, 200}},
    {King, {0, 0, 0, 10, 30, 200}},
    {Queen, {0, 0, 0, 5, 15, 150}},
    {Jack, {0, 0, 0, 5, 15, 125}},
    {Ten, {0, 0, 0, 5, 15, 100}},
    {Nine, {0, 0, 0, 5, 10, 75}},
    {Seven, {0, 0, 0, 2, 10, 50}},
    {Eight, {0, 0, 0, 2, 10, 50}},
}};

// The reels a sum of codes names, counted from reel 1 while they run on.
int CountOf(int sum) {
  switch (sum) {
    case 8: case 14: case 18: case 24: case 28: case 34: case 38: case 44: return 1;  // reel 1, not 2
    case 15: case 25: case 35: case 45: return 2;                                    // 1-2, not 3
    case 21: case 41: return 3;                                                      // 1-3, not 4
    case 31: return 4;
    case 51: return 5;
    default: return 0;
  }
}

// What the Hearts of a paid spin pay, in multiples of the total bet: the run of
// Hearts from reel 1, and nothing without Hearts on both reels 1 and 2.
int TriggerPay(int heartsum) {
  switch (heartsum) {
    case 15: case 25: case 35: case 45: return 2;
    case 21: case 41: return 5;
    case 31: return 20;
    case 51: return 50;
    default: return 0;
  }
}

// The window as the strips read cell by cell, each cell written into the lines
// that cross its row; a stop of 0 leaves the reel out.
SymbolWindow ReadCellByCell(const Stops& stops) {
  SymbolWindow window{};
  for (int reel = 1; reel <= kReels; ++reel)
    for (int row = 0; row < kRows && stops[static_cast<size_t>(reel - 1)] != 0; ++row) {
      const Symbol symbol = kStrips[static_cast<size_t>(reel - 1)][static_cast<size_t>(stops[static_cast<size_t>(reel - 1)] + row)];
      if (symbol == Symbol::Heart) continue;
      for (int line = 1; line <= kLines; ++line) {
        if (static_cast<int>(kLineRows[static_cast<size_t>(line - 1)][static_cast<size_t>(reel - 1)]) != row) continue;
        for (int r = 0; r < kLineSymbolCount; ++r)
          if (symbol == Symbol::Wild || r == LineSymbolRow(symbol))
            window[static_cast<size_t>(r)][line] = static_cast<int16_t>(window[static_cast<size_t>(r)][line] + kCodes[static_cast<size_t>(reel - 1)]);
      }
    }
  return window;
}

int HeartSumCellByCell(const Stops& stops) {
  int sum = 0;
  for (int reel = 1; reel <= kReels; ++reel)
    for (int row = 0; row < kRows; ++row)
      if (StopSymbol(reel, stops[static_cast<size_t>(reel - 1)], static_cast<Row>(row)) == Symbol::Heart)
        sum += kCodes[static_cast<size_t>(reel - 1)];
  return sum;
}

struct Paid {
  int line;
  Symbol symbol;
  int count, pay;
  bool operator==(const Paid&) const = default;
};
[[maybe_unused]] std::ostream& operator<<(std::ostream& out, const Paid& p) {
  return out << "line " << p.line << " " << SymbolName(p.symbol) << " x" << p.count << " = " << p.pay;
}

// Every entry of every played line looked up, line by line and on each line
// symbol by symbol in the evaluation order, with the count its sum names.
void FullScan(const SymbolWindow& window, int lines, std::vector<Paid>& pays) {
  pays.clear();
  for (int line = 1; line <= lines; ++line)
    for (const auto& [symbol, table] : kPayTable) {
      const int count = CountOf(window[static_cast<size_t>(LineSymbolRow(symbol))][line]);
      if (const int pay = table[static_cast<size_t>(count)]) pays.push_back({line, symbol, count, pay});
    }
}

void Visited(const LineSymbols& seen, int lines, std::vector<Paid>& pays) {
  pays.clear();
  ForEachLinePay(seen, lines, [&](const LinePay& p) { pays.push_back({p.line, p.symbol, p.count, p.pay}); });
}

TEST(WindowAndLines, EveryStopOfEveryReelAgreesWithTheStrips) {
  for (int reel = 1; reel <= kReels; ++reel)
    for (int stop = 1; stop <= kStops; ++stop) {
      Stops only{};
      only[static_cast<size_t>(reel - 1)] = stop;
      LineSymbols seen{};
      for (auto& column : seen.items) column.Fill(Symbol::Heart);
      seen[reel] = ViewAt(reel, stop).lines;
      EXPECT_EQ(SymbolWindowOf(seen), ReadCellByCell(only)) << "reel " << reel << " stop " << stop;
      int16_t heartcell = 0, wildcell = 0;
      for (int row = 0; row < kRows; ++row) {
        const Symbol symbol = StopSymbol(reel, stop, static_cast<Row>(row));
        const int16_t cell = kCellNumber[static_cast<size_t>(reel - 1)][static_cast<size_t>(row)];
        if (symbol == Symbol::Heart) heartcell = cell;
        if (symbol == Symbol::Wild) wildcell = cell;
      }
      EXPECT_EQ(ViewAt(reel, stop).heartcell, heartcell) << "reel " << reel << " stop " << stop;
      EXPECT_EQ(ViewAt(reel, stop).wildcell, wildcell) << "reel " << reel << " stop " << stop;
    }
}

// Yields the stops it is given, one draw each, as the machine draws its reels.
class ChosenStops final : public RandomSource {
 public:
  void Set(const Stops& stops) {
    stops_ = stops;
    next_ = 0;
  }
  double Uniform() override { return (stops_[next_++] - 0.5) / kStops; }
  size_t Left() const { return stops_.size() - next_; }

 private:
  Stops stops_{};
  size_t next_ = 0;
};

// The unregulated machine, which settles every spin it stops: each spin is
// checked against the cell-by-cell reading at every line count.
class EveryLineCount : public ::testing::Test {
 protected:
  void Check(const Stops& stops) {
    const SymbolWindow window = ReadCellByCell(stops);
    FullScan(window, kLines, expected_);
    for (int16_t lines : kLineChoices) {
      s.lines = lines;
      s.betperline = 1;
      s.bank = 1'000'000;
      s.wager = s.total = s.games = 0;
      s.reelheld.Fill(0);
      s.freespins = s.freespinsplayed = 0;
      s.wincount.Fill(0);
      random_.Set(stops);
      testing::MachineDoor::StopReels(machine_);
      ASSERT_EQ(random_.Left(), 0u);
      if (lines == kLines) {
        ASSERT_EQ(SymbolWindowOf(s.linesymbols), window) << Named(stops);
        ASSERT_EQ(s.heartsum, HeartSumCellByCell(stops)) << Named(stops);
      }
      const int heartsum = s.heartsum;
      ASSERT_EQ(testing::MachineDoor::SettleSpin(machine_), Settled::Stood);
      CheckSettled(stops, lines, heartsum);
    }
  }

  void CheckSettled(const Stops& stops, int lines, int heartsum) {
    Visited(s.linesymbols, lines, visited_);
    int lineWin = 0;
    std::array<int, kLines + 1> lastCount{};
    size_t played = 0;
    for (const Paid& paid : expected_) {
      if (paid.line > lines) break;
      ++played;
      lineWin += paid.pay;
      lastCount[static_cast<size_t>(paid.line)] = paid.count;
    }
    ASSERT_TRUE(std::equal(visited_.begin(), visited_.end(), expected_.begin(), expected_.begin() + static_cast<long>(played)) &&
                visited_.size() == played)
        << Named(stops) << " at " << lines << " lines";
    ASSERT_EQ(s.spinwin, lineWin + TriggerPay(heartsum) * lines) << Named(stops) << " at " << lines << " lines";
    for (int line = 1; line <= kLines; ++line) {
      const int count = lastCount[static_cast<size_t>(line)];
      ASSERT_EQ(s.winline[line], count ? line : 0) << Named(stops) << " line " << line;
      ASSERT_EQ(s.wincount[line], count) << Named(stops) << " line " << line;
    }
    paying_ += played > 0;
  }

  static std::string Named(const Stops& stops) {
    std::string name = "stops";
    for (int stop : stops) name += " " + std::to_string(stop);
    return name;
  }

  NullCabinet face_;
  ChosenStops random_;
  Machine machine_{face_, random_, Regulation{false, false}};
  MachineState& s = testing::MachineDoor::State(machine_);
  std::vector<Paid> expected_, visited_;
  int paying_ = 0;
};

TEST_F(EveryLineCount, RandomSpinsMatchTheCellByCellReading) {
  SeededRandom draw(77);
  int wildLines = 0;
  for (int spin = 0; spin < 20000 && !HasFatalFailure(); ++spin) {
    Stops stops;
    for (int& stop : stops) stop = draw.Draw(kStops);
    Check(stops);
    wildLines += s.wildcell[1] != 0;
  }
  // The sample holds plenty of wins and of Wilds on reel 1, where every symbol of a line counts.
  EXPECT_GT(paying_, 4000);
  EXPECT_GT(wildLines, 2000);
}

// Every combination, a reel-1 stop per case, so that CTest may run them side by side.
class EveryCombination : public EveryLineCount, public ::testing::WithParamInterface<int> {};
TEST_P(EveryCombination, MatchesTheCellByCellReading) {
  Stops stops{GetParam(), 1, 1, 1, 1};
  for (stops[1] = 1; stops[1] <= kStops; ++stops[1])
    for (stops[2] = 1; stops[2] <= kStops; ++stops[2])
      for (stops[3] = 1; stops[3] <= kStops; ++stops[3])
        for (stops[4] = 1; stops[4] <= kStops; ++stops[4]) {
          Check(stops);
          if (HasFatalFailure()) return;
        }
}
INSTANTIATE_TEST_SUITE_P(ReelOneStop, EveryCombination, ::testing::Range(1, kStops + 1));

}  // namespace
}  // namespace varlo
