#include "gamble/gamble_panel.h"

#include "core/money.h"
#include "gamble/cards.h"

namespace varlo {

namespace {
constexpr int kSlots = 5;
// The banner starts its slide this far down the panel, in twips.
constexpr int32_t kBannerStart = 10;

Control SuitButton(int k) { return {Widget::suitbet, static_cast<int16_t>(k)}; }
Control HistorySlot(int k) { return {Widget::historypic, static_cast<int16_t>(k)}; }
}  // namespace

void GamblePanel::Prepare() {
  face_.SetPicture({Widget::piccardholder}, kJoker);
  for (int k = 1; k <= kCards; ++k) face_.SetPicture(SuitButton(k), SuitPicture(k));
}

void GamblePanel::ShowStake(int32_t atrisk) { face_.SetCaption({Widget::risklab}, "At Risk  " + FormatCoins(atrisk)); }

void GamblePanel::ShowPossibleWins(int32_t atrisk, bool colourOffered, bool suitOffered) {
  face_.SetVisible({Widget::lblblackred}, colourOffered);
  face_.SetVisible({Widget::lblsuit}, suitOffered);
  face_.SetCaption({Widget::lblblackred}, "Black/Red Win = " + FormatCoins(int64_t{2} * atrisk));
  face_.SetCaption({Widget::lblsuit}, "Suit Win = " + FormatCoins(int64_t{4} * atrisk));
}

void GamblePanel::TurnCardUp(int card) { face_.SetPicture({Widget::piccardholder}, FaceUp(card)); }

void GamblePanel::AddToHistory(int gamblecount, int card) {
  if (gamblecount < 1 || gamblecount > 2 * kSlots) return;
  int slot = gamblecount;
  if (gamblecount > kSlots) {
    slot = gamblecount - kSlots;
    // Oldest at the left: the slots after this one in the order they were
    // filled, then the ones before it, this one last.
    for (int position = 1; position <= kSlots; ++position)
      face_.SetPlace(HistorySlot((slot + position - 1) % kSlots + 1), HistoryLeft(position), kHistoryTop);
  }
  face_.SetPicture(HistorySlot(slot), SuitPicture(card));
  face_.SetVisible(HistorySlot(slot), true);
}

void GamblePanel::SlideInBanner(Widget banner) {
  face_.SetVisible({banner}, true);
  // No events are let through on the way, so the banner is only seen at rest;
  // a face that shows nothing goes there at once.
  const int32_t from = face_.ShowsAnything() ? kBannerStart : kBannerRest;
  for (int32_t top = from; top <= kBannerRest; ++top) face_.SetPlace({banner}, kBannerLeft, top);
}

void GamblePanel::ShowLoss() {
  face_.SetVisible({Widget::lblblackred}, false);
  face_.SetVisible({Widget::lblsuit}, false);
  face_.SetCaption({Widget::risklab}, "No Win  ");
}

void GamblePanel::ShowWin(int32_t coins) {
  face_.SetCoins({Widget::LABWIN}, coins);
  face_.SetDollars({Widget::Lblwin}, coins);
}

}  // namespace varlo
