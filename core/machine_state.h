// The one record of the machine: meters, settings, bet, feature counters and
// the results of the last spin. Field widths are the machine's own.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/reels.h"

namespace varlo {

// An array indexed from 1, as the machine counts reels, lines and cells.
template <typename T, int N>
struct OneBased {
  std::array<T, N> items{};
  constexpr T& operator[](int i) { return items[static_cast<size_t>(i - 1)]; }
  constexpr const T& operator[](int i) const { return items[static_cast<size_t>(i - 1)]; }
  constexpr void Fill(T value) { items.fill(value); }
  constexpr bool operator==(const OneBased&) const = default;
};

// Per-symbol, per-line sums of reel codes; row = line symbol, column = line 1..9.
using SymbolWindow = std::array<OneBased<int16_t, kLines>, kLineSymbolCount>;

// The symbol each line 1..9 sees on one reel, in a row of sixteen bytes whose
// last seven stay Jack: a reel's row is copied in one store and read back in one
// load (paying_lines.h), where nine bytes and a sixteen-byte load would stall.
struct alignas(16) ReelLines {
  std::array<Symbol, 16> lanes{};
  constexpr Symbol& operator[](int line) { return lanes[static_cast<size_t>(line - 1)]; }
  constexpr const Symbol& operator[](int line) const { return lanes[static_cast<size_t>(line - 1)]; }
  constexpr void Fill(Symbol symbol) {
    for (int line = 1; line <= kLines; ++line) (*this)[line] = symbol;
  }
  constexpr bool operator==(const ReelLines&) const = default;
};

// What each line sees: [reel 1..5][line 1..9], the symbol in the cell the line crosses.
using LineSymbols = OneBased<ReelLines, kReels>;

// Where the machine stands between a player's commands. Every command decides
// from this, never from what the window happens to show.
enum class Phase : uint8_t {
  Idle,        // ready for a paid spin, a line choice, credit in or out
  Round,       // a round runs inside its play command
  FreeSpins,   // the Heart feature plays its free spins by itself
  FeatureWon,  // the free spins are over and their win waits for take win
  Gambling,    // a stake is at risk in the double-up
  Guessing,    // a guess plays out inside its click: its card on show, or its losing pause
  Recall,      // a past game is shown again on the cabinet, inside its command: nothing is in play
  Menu,        // between rounds, with a menu window open: the machine waits for it to close
};

// The windows the menu opens over the machine.
enum class MenuWindow : uint8_t { Options, Paytable, About, History };

struct MachineState {
  // Meters and settings, kept in the player record.
  int32_t bank = 0;
  int32_t wager = 0;
  int32_t total = 0;
  int32_t games = 0;
  int32_t amountinvested = 0;
  int16_t winroll = 0;
  int16_t reelspeed = 1;
  std::string currentplayer;

  // Bet selection; nine lines until the player chooses.
  int16_t lines = 9;
  int16_t betperline = 0;

  // Feature, gamble and last-spin state.
  int16_t freespins = 0;
  int16_t freespinsplayed = 0;
  int32_t featuretotal = 0;
  int32_t featurewin = 0;
  int32_t spinwin = 0;
  int32_t atrisk = 0;
  // The win staked on entering the gamble; what the gamble made of it is atrisk - stake.
  int32_t stake = 0;
  int32_t rolled = 0;
  int16_t rollstep = 0;
  int16_t loopsound = 0;
  int16_t keycount = 0;
  int32_t projectedreturn = 0;
  // A round is running inside its play command; a play or line press now is refused.
  bool inround = false;
  // The double-up is open.
  bool gambling = false;
  // The last win waits to be gambled: the DOUBLE UP button is lit for it.
  bool gambleoffer = false;
  // Menu windows open over the machine (options, paytable, about); none starts a round meanwhile.
  int16_t menuwindows = 0;
  // The double-up's card row, for this run of the machine only (no player's
  // record holds it): cards drawn since start, held in 1..10 (from the eleventh
  // on it runs 6..10 again), and the last card (1..4, 0 before the first).
  int16_t gamblecount = 0;
  int16_t gamblecard = 0;
  // A guess is playing out: the gamble's panel takes no click until it ends.
  bool guessing = false;

  OneBased<int16_t, kLines> winline;
  OneBased<int16_t, kLines> wincount;

  // Reels of the last spin.
  OneBased<int16_t, kReels> reelstop;
  OneBased<int16_t, kReels> reelheld;
  OneBased<int16_t, kReels> heartcode;
  OneBased<int16_t, kReels> heartcell;
  OneBased<int16_t, kReels> wildcell;
  int16_t heartsum = 0;
  // What the lines see once the reels stop; SymbolWindowOf(linesymbols) is the window of sums.
  LineSymbols linesymbols{};

  bool operator==(const MachineState&) const = default;

  // The bet of a paid spin, as a 16-bit product.
  int16_t TotalBet() const { return static_cast<int16_t>(betperline * lines); }
};

}  // namespace varlo
