// Builds the record of the game in play from the machine's state at the
// moments that make it, and hands it over when the game ends.
#pragma once

#include <optional>

#include "core/game_record.h"

namespace varlo {

class GameRecorder {
 public:
  void Listen(GameListener* listener) { listener_ = listener; }
  bool listening() const { return listener_ != nullptr; }
  void PlayerChanged() {
    if (listener_) listener_->PlayerChanged();
  }

  // A paid spin has passed its credit test: the game before it is over.
  void Begin(const MachineState& s);
  // The spin's charge could not be taken: no game was played.
  void Drop() { game_.reset(); }
  // With nobody listening no game is ever open: each step below costs one test.
  // A spin stood, as its settling made it.
  void AddSpin(const SpinOutcome& spin) {
    if (game_) Add(spin);
  }
  void FeatureTaken(int32_t total) {
    if (!game_) return;
    game_->featureTotal = total;
    if (listener_) listener_->FeatureTaken(total);
  }
  void Staked(int32_t stake) {
    if (game_) game_->gambleStake = stake;
  }
  void Guessed(GambleGuess guess, int card, bool right, int32_t before, int32_t after) {
    if (game_) game_->gamble.push_back({guess, static_cast<int16_t>(card), right, before, after});
  }
  void GambleEnded(GambleEnd end) {
    if (game_) game_->gambleEnd = end;
  }
  // The game can change no more: its meters after, and to the listener.
  void End(const MachineState& s) {
    if (game_) Finish(s);
  }

  bool open() const { return game_.has_value(); }

 private:
  void Add(const SpinOutcome& spin);
  void Finish(const MachineState& s);

  GameListener* listener_ = nullptr;
  std::optional<GameRecord> game_;
  int32_t games_ = 0;
};

}  // namespace varlo
