// The games of this session for the player at the machine: the last ten in
// full for the history window, and the meters after every game for its chart.
// Kept in memory only; another player's record taken in clears it.
#pragma once

#include <cstddef>
#include <deque>
#include <vector>

#include "core/game_record.h"

namespace varlo {

class GameHistory final : public GameListener {
 public:
  static constexpr size_t kShown = 10;
  // The chart keeps this many games, the oldest leaving first.
  static constexpr size_t kCharted = 100'000;

  struct Point {
    int32_t number;
    int32_t credit;  // after the game
    int32_t total;   // Total Won after the game
    bool feature;
    bool gamble;
  };

  void GameRecorded(const GameRecord& game) override;
  void PlayerChanged() override;

  // Newest first.
  const std::deque<GameRecord>& last() const { return last_; }
  const std::deque<Point>& chart() const { return chart_; }

 private:
  std::deque<GameRecord> last_;
  std::deque<Point> chart_;
};

}  // namespace varlo
