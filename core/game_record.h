// What one game did, in plain values, for whoever keeps or shows the games:
// a paid spin with everything it led to, its free spins, the take win and the
// gamble that followed. The machine hands each game over as it ends through
// GameListener, apart from the face, and keeps nothing when nobody listens.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/machine_state.h"

namespace varlo {

// One symbol paying on one line.
struct LineWin {
  int16_t line = 0;  // 1..9
  Symbol symbol = Symbol::Jack;
  int16_t count = 0;                   // reels from reel 1, Wilds included
  std::array<int16_t, kReels> cells{};  // window cells 1..15 of the first `count` reels; 0 past them
  int32_t coins = 0;                    // the line's pay for the coins bet on it
  bool operator==(const LineWin&) const = default;
};

// What settling a spin made of it: the one value the machine works out as the
// spin settles, and the same value the round record keeps, the screen reader
// says and the history window draws. A withdrawn spin's outcome is never handed
// on: the player never saw it.
struct SpinOutcome {
  bool free = false;                    // a free spin of the feature
  OneBased<int16_t, kReels> stops{};    // each reel's stop, 1..22
  OneBased<int16_t, kReels> held{};     // 1 where the feature held the reel through the spin
  std::vector<LineWin> lines;           // in the order the lines were read
  int32_t heartPay = 0;                 // the Hearts' pay in coins
  int32_t win = 0;                      // lines and Hearts together
  int16_t hearts = 0;                   // the Hearts that paid, 0 when they paid nothing
  int16_t freeSpinsAwarded = 0;         // the free spins still to come that this spin started or restored
  bool operator==(const SpinOutcome&) const = default;
};

// A guess in the double-up: a colour, or one of the four suits.
enum class GambleGuess : uint8_t { Red, Black, Hearts, Clubs, Diamonds, Spades };

struct GambleStep {
  GambleGuess guess = GambleGuess::Red;
  int16_t card = 0;  // 1 hearts, 2 clubs, 3 diamonds, 4 spades
  bool right = false;
  int32_t stakeBefore = 0;
  int32_t stakeAfter = 0;  // grown when right, 0 when lost
  bool operator==(const GambleStep&) const = default;
};

enum class GambleEnd : uint8_t { NotPlayed, Taken, Lost };

struct GameRecord {
  int32_t number = 0;  // games recorded since the machine started, from 1
  int16_t lines = 0;
  int16_t betperline = 0;
  int32_t bet = 0;
  std::vector<SpinOutcome> spins;  // the paid spin, then its free spins in order
  int32_t featureSpins = 0;       // free spins played
  int32_t featureTotal = 0;       // the feature's win, taken into the credit
  int32_t gambleStake = 0;        // the win staked on entering the gamble
  std::vector<GambleStep> gamble;
  GambleEnd gambleEnd = GambleEnd::NotPlayed;
  int32_t creditBefore = 0, creditAfter = 0;
  int32_t totalBefore = 0, totalAfter = 0;  // Total Won

  // The paid spin's own win.
  int32_t SpinWin() const { return spins.empty() ? 0 : spins.front().win; }
  // What the player took home from the gamble: the stake as it stood when taken, nothing when lost.
  int64_t GambleTaken() const {
    if (gambleEnd != GambleEnd::Taken) return 0;
    if (gamble.empty()) return gambleStake;
    return gamble.back().right ? gamble.back().stakeAfter : gamble.back().stakeBefore;
  }
  // What the game paid in all: the spin's win, or the feature's total (which holds the
  // spin that started it), with the gamble's outcome in place of its stake.
  int64_t Paid() const {
    const int64_t won = featureSpins > 0 ? featureTotal : SpinWin();
    return gambleEnd == GambleEnd::NotPlayed ? won : won - gambleStake + GambleTaken();
  }
  bool operator==(const GameRecord&) const = default;
};

class GameListener {
 public:
  virtual ~GameListener() = default;
  // A game has ended: nothing it led to can change any more.
  virtual void GameRecorded(const GameRecord& game) = 0;
  // Another player's record was taken into the machine: the games before were someone else's.
  virtual void PlayerChanged() {}
  // A spin of the game in play has stood and its reels have stopped; its win is in the credit.
  virtual void SpinStood(const SpinOutcome&) {}
  // The feature's win was taken into the credit.
  virtual void FeatureTaken(int32_t) {}
};

// Tells each of several listeners, in order.
class GameListeners final : public GameListener {
 public:
  explicit GameListeners(std::vector<GameListener*> listeners) : listeners_(std::move(listeners)) {}
  void GameRecorded(const GameRecord& game) override {
    for (GameListener* listener : listeners_) listener->GameRecorded(game);
  }
  void PlayerChanged() override {
    for (GameListener* listener : listeners_) listener->PlayerChanged();
  }
  void SpinStood(const SpinOutcome& spin) override {
    for (GameListener* listener : listeners_) listener->SpinStood(spin);
  }
  void FeatureTaken(int32_t total) override {
    for (GameListener* listener : listeners_) listener->FeatureTaken(total);
  }

 private:
  std::vector<GameListener*> listeners_;
};

}  // namespace varlo
