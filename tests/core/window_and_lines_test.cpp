// The reel views and the candidate search give the very window and pays that a
// cell-by-cell reading of the strips and a full scan of the pay table give.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/heart_feature.h"
#include "core/line_evaluation.h"
#include "core/machine.h"
#include "core/null_cabinet.h"
#include "core/reel_view.h"

namespace varlo {
namespace {

// The window as the strips read cell by cell, each cell written into the lines
// that cross its row; a stop of 0 leaves the reel out.
SymbolWindow ReadCellByCell(const std::array<int, kReels>& stops) {
  SymbolWindow window{};
  for (int reel = 1; reel <= kReels; ++reel)
    for (int row = 0; row < kRows && stops[static_cast<size_t>(reel - 1)] != 0; ++row) {
      const Symbol symbol = kStrips[static_cast<size_t>(reel - 1)][static_cast<size_t>(stops[static_cast<size_t>(reel - 1)] + row)];
      if (symbol == Symbol::Heart) continue;
      for (int line = 1; line <= kLines; ++line) {
        if (static_cast<int>(kLineRows[static_cast<size_t>(line - 1)][static_cast<size_t>(reel - 1)]) != row) continue;
        for (int r = 0; r < kLineSymbolCount; ++r)
          if (symbol == Symbol::Wild || r == LineSymbolRow(symbol))
            window[static_cast<size_t>(r)][line] = static_cast<int16_t>(window[static_cast<size_t>(r)][line] + kReelCode[static_cast<size_t>(reel - 1)]);
      }
    }
  return window;
}

// Every entry of every played line looked up, symbol by symbol in the evaluation order.
std::vector<std::string> FullScan(const SymbolWindow& window, int lines) {
  std::vector<std::string> pays;
  for (Symbol symbol : kEvaluationOrder)
    for (int line = 1; line <= lines; ++line) {
      const int sum = window[static_cast<size_t>(LineSymbolRow(symbol))][line];
      const int count = CountFromSum(sum);
      const int pay = LinePays(symbol)[static_cast<size_t>(count)];
      if (pay != 0)
        pays.push_back(std::to_string(line) + " " + std::string(SymbolName(symbol)) + " x" + std::to_string(count) + " = " +
                       std::to_string(pay));
    }
  return pays;
}

std::vector<std::string> Visited(const SymbolWindow& window, int lines) {
  std::vector<std::string> pays;
  ForEachLinePay(window, lines, [&](const LinePay& paid) {
    pays.push_back(std::to_string(paid.line) + " " + std::string(SymbolName(paid.symbol)) + " x" +
                   std::to_string(paid.count) + " = " + std::to_string(paid.pay));
  });
  return pays;
}

TEST(WindowAndLines, EveryStopOfEveryReelAgreesWithTheStrips) {
  for (int reel = 1; reel <= kReels; ++reel)
    for (int stop = 1; stop <= kStops; ++stop) {
      std::array<int, kReels> only{};
      only[static_cast<size_t>(reel - 1)] = stop;
      const ReelView& view = ViewAt(reel, stop);
      EXPECT_EQ(view.window, ReadCellByCell(only)) << "reel " << reel << " stop " << stop;
      int16_t heartcell = 0, wildcell = 0;
      for (int row = 0; row < kRows; ++row) {
        const Symbol symbol = StopSymbol(reel, stop, static_cast<Row>(row));
        const int16_t cell = kCellNumber[static_cast<size_t>(reel - 1)][static_cast<size_t>(row)];
        if (symbol == Symbol::Heart) heartcell = cell;
        if (symbol == Symbol::Wild) wildcell = cell;
      }
      EXPECT_EQ(view.heartcell, heartcell) << "reel " << reel << " stop " << stop;
      EXPECT_EQ(view.wildcell, wildcell) << "reel " << reel << " stop " << stop;
    }
}

TEST(WindowAndLines, MachineSpinsMatchTheCellByCellReadingAndTheFullScan) {
  NullCabinet face;
  SeededRandom random(77);
  Machine machine(face, random, Regulation{false, false});
  auto& s = machine.state();
  int paying = 0, wildLines = 0;
  for (int spin = 0; spin < 100000; ++spin) {
    s.lines = kLineChoices[static_cast<size_t>(spin % 5)];
    s.betperline = 1;
    s.bank = 1000000;
    s.reelheld.Fill(0);
    s.freespins = s.freespinsplayed = 0;
    for (int reel = 1; reel <= kReels; ++reel) machine.StopReel(reel);
    const std::array<int, kReels> stops = {s.reelstop[1], s.reelstop[2], s.reelstop[3], s.reelstop[4], s.reelstop[5]};
    const SymbolWindow expected = ReadCellByCell(stops);
    ASSERT_EQ(s.symbolwindow, expected) << stops[0] << " " << stops[1] << " " << stops[2] << " " << stops[3] << " " << stops[4];
    const auto scanned = FullScan(expected, s.lines);
    ASSERT_EQ(Visited(s.symbolwindow, s.lines), scanned);

    machine.SettleSpin();
    int lineWin = 0;
    std::array<int, kLines> lastCount{};
    ForEachLinePay(expected, s.lines, [&](const LinePay& paid) {
      lineWin += paid.pay;
      lastCount[static_cast<size_t>(paid.line - 1)] = paid.count;
    });
    EXPECT_EQ(s.spinwin - HeartPay(TriggerRun(s.heartsum)) * s.lines, lineWin);
    for (int line = 1; line <= kLines; ++line) {
      const int count = lastCount[static_cast<size_t>(line - 1)];
      EXPECT_EQ(s.winline[line], count ? line : 0);
      if (count) {
        EXPECT_EQ(s.wincount[line], count);
      }
    }
    paying += !scanned.empty();
    wildLines += s.wildcell[1] != 0;
  }
  // The sample holds plenty of wins and of Wilds on reel 1, where every symbol of a line counts.
  EXPECT_GT(paying, 20000);
  EXPECT_GT(wildLines, 10000);
}

}  // namespace
}  // namespace varlo
