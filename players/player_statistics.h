// The current player's statistics as the options window shows them: six
// captions, each a title followed by its number. Plain C++ so the figures can
// be checked without a window.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/machine_state.h"

namespace varlo {

// The six statistics labels, top to bottom.
enum class Statistic : uint8_t { games, wager, totalwon, winlose, returned, invested };
inline constexpr int kStatistics = 6;

// Which titles stand alone while no game has been played: the window has one
// set for its opening and another for a slot's selection.
enum class TitleSet : uint8_t { Opening, SlotSelection };

class PlayerStatistics {
 public:
  explicit PlayerStatistics(const MachineState& state);

  // Coins won over coins wagered, as a whole percentage rounded down; none
  // while nothing (or, in a damaged record, less than nothing) was wagered.
  std::optional<int64_t> ReturnedPercent() const;
  // Credit less coins put in: negative while the player is losing.
  int64_t WinningLosing() const;

  // The title followed by the number; none when the number cannot be had.
  std::optional<std::string> Caption(Statistic statistic) const;

  // The title the number follows.
  static std::string Title(Statistic statistic);
  // The caption while no game has been played.
  static std::string TitleOnly(Statistic statistic, TitleSet set);

 private:
  int64_t bank_, wager_, total_, games_, amountinvested_;
};

}  // namespace varlo
