// What the double-up panel shows, step by step, through the machine's face:
// the card, the stake and what a right guess would make of it, the row of the
// last five cards drawn, and the WIN and LOSE banners.
#pragma once

#include <cstdint>

#include "core/cabinet.h"

namespace varlo {

// Where both banners come to rest, in twips inside the panel.
inline constexpr int32_t kBannerLeft = 700;
inline constexpr int32_t kBannerRest = 5000;

// Where history slot k (1..5) stands at start, in twips inside the panel.
inline constexpr int32_t kHistoryTop = 3960;
constexpr int32_t HistoryLeft(int position) { return 360 + 600 * (position - 1); }

class GamblePanel {
 public:
  explicit GamblePanel(Cabinet& face) : face_(face) {}

  // The card face down, and each suit button's suit on it.
  void Prepare();
  void ShowStake(int32_t atrisk);
  // What a right colour and a right suit guess would make of the stake; a
  // guess that is not offered has its line hidden rather than a figure the
  // machine could not pay.
  void ShowPossibleWins(int32_t atrisk, bool colourOffered, bool suitOffered);
  void TurnCardUp(int card);
  // Puts the card into the slot `gamblecount` (1..10) chooses; from the sixth
  // card on the row first closes up so that this slot stands at its right end.
  void AddToHistory(int gamblecount, int card);
  // Slides gamblewin or gamblelose in from the panel's top to its resting place.
  void SlideInBanner(Widget banner);
  void ShowLoss();
  // The win meters, in coins and in dollars.
  void ShowWin(int32_t coins);

 private:
  Cabinet& face_;
};

}  // namespace varlo
