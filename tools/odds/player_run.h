// One player at the machine, from a fresh player's meters: paid spins at a
// chosen bet, the Heart feature played out by its own respin tick and taken,
// the return read from the player's own meters.
#pragma once

#include <cstdint>
#include <vector>

#include "core/machine.h"

namespace varlo::odds {

class ProgressBar;

// What a player does with a win offered to the double-up: leave it, or stake
// it on a colour (red) or a suit (hearts) and take it after `wins` right
// guesses in a row, unless a wrong one loses it first.
struct GamblePolicy {
  enum class Guess : uint8_t { Never, Colour, Suit };
  Guess guess = Guess::Never;
  int wins = 1;
};

struct PlayerOptions {
  int lines = 9;
  int betperline = 1;
  int64_t spins = 1'000'000;
  Regulation regulation;
  GamblePolicy gamble;
  // Paid spins after which the player's return is noted.
  std::vector<int64_t> checkpoints;
  // Whether to note the return all along, for a picture of it.
  bool traced = false;
  ProgressBar* progress = nullptr;
};

struct ReturnAt {
  int64_t spins;
  int64_t wager, won;
};

struct PlayerResult {
  int64_t spins = 0, wager = 0, won = 0;
  int64_t hits = 0;  // paid spins whose standing spin won
  int64_t features = 0, retriggers = 0, freeSpins = 0, featureWin = 0;
  // Wins gambled, the coins staked on entering and the coins taken back.
  int64_t gambles = 0, gambleStaked = 0, gambleTaken = 0;
  // Stakes lost in the gamble (Total Won already lets them go).
  int64_t gambleLost = 0;
  std::vector<ReturnAt> checkpoints;
  std::vector<ReturnAt> trace;
};

// Plays through the given machine, which must be fresh; any face will do.
PlayerResult PlayPlayer(Machine& machine, const PlayerOptions& options);

// The same on a face that shows nothing, with its own random stream.
PlayerResult PlayPlayer(const PlayerOptions& options, RandomSource& random);

// Gambles the win on offer, if any, as the policy says.
void PlayGamble(Machine& machine, const GamblePolicy& policy, PlayerResult& result);

// The line button (1..5) that plays this many lines; 0 for none.
int LineButton(int lines);

}  // namespace varlo::odds
