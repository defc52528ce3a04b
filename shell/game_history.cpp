/*
 * Each game recorded joins the front of the shown list and the back of the chart, each dropping
 * its oldest past its limit; a change of player empties both.
 */
#include "shell/game_history.h"

namespace varlo {

void GameHistory::GameRecorded(const GameRecord& game) {
  last_.push_front(game);
  if (last_.size() > kShown) last_.pop_back();
  chart_.push_back({game.number, game.creditAfter, game.totalAfter, game.featureSpins > 0, !game.gamble.empty()});
  if (chart_.size() > kCharted) chart_.pop_front();
}

void GameHistory::PlayerChanged() {
  last_.clear();
  chart_.clear();
}

}  // namespace varlo
