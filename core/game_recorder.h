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
  // A spin stood as the state now holds it.
  void AddSpin(const MachineState& s, bool free);
  void FeatureTaken(int32_t total);
  void Staked(int32_t stake);
  void Guessed(GambleGuess guess, int card, bool right, int32_t before, int32_t after);
  void GambleEnded(GambleEnd end);
  // The game can change no more: its meters after, and to the listener.
  void End(const MachineState& s);

  bool open() const { return game_.has_value(); }

 private:
  GameListener* listener_ = nullptr;
  std::optional<GameRecord> game_;
  int32_t games_ = 0;
};

}  // namespace varlo
