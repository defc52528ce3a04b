#include "core/game_recorder.h"

#include "core/line_evaluation.h"
#include "core/win_lines.h"

namespace varlo {

void GameRecorder::Begin(const MachineState& s) {
  End(s);
  game_.emplace();
  game_->number = games_ + 1;
  game_->lines = s.lines;
  game_->betperline = s.betperline;
  game_->bet = s.TotalBet();
  game_->creditBefore = s.bank;
  game_->totalBefore = s.total;
}

void GameRecorder::Add(const MachineState& s, bool free, const OneBased<int16_t, kReels>& held) {
  SpinRecord spin;
  spin.free = free;
  spin.stops = s.reelstop;
  spin.held = held;
  spin.win = s.spinwin;
  int32_t lineCoins = 0;
  // A win no meter could hold was not made: its lines were cleared with it.
  ForEachLinePay(s.linesymbols, s.lines, [&](const LinePay& paid) {
    if (s.winline[paid.line] == 0) return;
    LineWin line;
    line.line = static_cast<int16_t>(paid.line);
    line.symbol = paid.symbol;
    line.count = static_cast<int16_t>(paid.count);
    for (int reel = 1; reel <= paid.count; ++reel)
      line.cells[static_cast<size_t>(reel - 1)] = LineCell(paid.line, reel);
    line.coins = s.betperline * paid.pay;
    lineCoins += line.coins;
    spin.lines.push_back(line);
  });
  spin.heartPay = s.spinwin - lineCoins;
  if (free) ++game_->featureSpins;
  game_->spins.push_back(std::move(spin));
  if (listener_) listener_->SpinStood(game_->spins.back());
}

void GameRecorder::Finish(const MachineState& s) {
  game_->creditAfter = s.bank;
  game_->totalAfter = s.total;
  games_ = game_->number;
  const GameRecord ended = std::move(*game_);
  game_.reset();
  if (listener_) listener_->GameRecorded(ended);
}

}  // namespace varlo
