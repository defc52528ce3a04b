/*
 * Opens, fills and closes one game's record; Begin first ends any game still open, and Finish
 * empties game_ before telling the listener.
 */
#include "core/game_recorder.h"


namespace varlo {

void GameRecorder::Begin(const MachineState& s) {
  // A game still open ends with this spin's meters as its after values.
  End(s);
  game_.emplace();
  game_->number = games_ + 1;
  game_->lines = s.lines;
  game_->betperline = s.betperline;
  game_->bet = s.TotalBet();
  game_->creditBefore = s.bank;
  game_->totalBefore = s.total;
}

void GameRecorder::Add(const SpinOutcome& spin) {
  if (spin.free) ++game_->featureSpins;
  game_->spins.push_back(spin);
  if (listener_) listener_->SpinStood(game_->spins.back());
}

void GameRecorder::Finish(const MachineState& s) {
  game_->creditAfter = s.bank;
  game_->totalAfter = s.total;
  // The next game's number follows this one.
  games_ = game_->number;
  const GameRecord ended = std::move(*game_);
  game_.reset();
  if (listener_) listener_->GameRecorded(ended);
}

}  // namespace varlo
