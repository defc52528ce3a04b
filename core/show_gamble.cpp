// The double-up on the face: the panel opened on the stake, each guess's card
// turned and its banner slid in, the losing pause, and the machine given back.
#include "core/cards.h"
#include "core/reels.h"
#include "core/show.h"

namespace varlo {

namespace {
constexpr int kSlots = 5;
// The banner starts its slide this far down the panel, in twips.
constexpr int32_t kBannerStart = 10;

Control SuitButton(int k) { return {Widget::suitbet, static_cast<int16_t>(k)}; }
Control HistorySlot(int k) { return {Widget::historypic, static_cast<int16_t>(k)}; }

bool IsSuitGuess(GambleGuess guess) { return guess != GambleGuess::Red && guess != GambleGuess::Black; }

// A right suit guess sounds its suit: clubs and diamonds their own, hearts and spades a colour's.
Sound RightSound(GambleGuess guess) {
  switch (guess) {
    case GambleGuess::Clubs: return Sound::sound102;
    case GambleGuess::Diamonds: return Sound::sound111;
    default: return Sound::sound101;
  }
}
}  // namespace

void Show::GambleOpening() {
  face_.PlaySound(Sound::sound106, false);
  face_.SetPicture({Widget::piccardholder}, kJoker);
  for (int k = 1; k <= kCards; ++k) face_.SetPicture(SuitButton(k), SuitPicture(k));
  for (int n = 1; n <= kCells; ++n) face_.SetVisible(Flasher(n), false);
  for (Timer timer : {Timer::Timer1, Timer::Timer2, Timer::Timer4, Timer::Timerwincounter}) face_.SetTimer(timer, false);
}

void Show::GambleOpened(int32_t atrisk, bool colourOffered, bool suitOffered) {
  face_.SetEnabled({Widget::COINSIN}, false);
  OfferGuesses(colourOffered, suitOffered);
  // The last gamble's banner goes before the panel shows, so that it never shows with it.
  face_.SetVisible({Widget::gamblewin}, false);
  face_.SetVisible({Widget::gamblelose}, false);
  face_.SetVisible({Widget::pandouble}, true);
  for (int i = 1; i <= 5; ++i) face_.SetEnabled(Payline(i), false);
  for (int i = 1; i <= 5; ++i) face_.SetEnabled(varlo::Play(i), false);
  Win(atrisk);
  ShowStake(atrisk);
  ShowPossibleWins(atrisk, colourOffered, suitOffered);
}

void Show::CardTurned(int32_t atrisk, int gamblecount, int card) {
  face_.PlaySound(Sound::sound106, false);
  face_.SetVisible({Widget::gamblewin}, false);
  ShowStake(atrisk);
  AddToHistory(gamblecount, card);
  face_.SetPicture({Widget::piccardholder}, FaceUp(card));
  face_.LetEventsThrough();
}

void Show::GuessWon(GambleGuess guess, int32_t atrisk, bool colourOffered, bool suitOffered) {
  face_.PlaySound(IsSuitGuess(guess) ? RightSound(guess) : Sound::sound101, false);
  OfferGuesses(colourOffered, suitOffered);
  ShowStake(atrisk);
  ShowPossibleWins(atrisk, colourOffered, suitOffered);
  SlideInBanner(Widget::gamblewin);
}

void Show::GuessLost(GambleGuess guess) {
  face_.PlaySound(IsSuitGuess(guess) ? Sound::sound109 : Sound::sound110, false);
  SlideInBanner(Widget::gamblelose);
  face_.SetVisible({Widget::lblblackred}, false);
  face_.SetVisible({Widget::lblsuit}, false);
  face_.SetCaption({Widget::risklab}, words_.stakeLost);
  for (Widget button : {Widget::betred, Widget::betblack, Widget::cancelbet}) face_.SetEnabled({button}, false);
  // The gamble stays open through the pause, so whatever the player clicks
  // meanwhile reaches a machine that refuses it, and nothing is left queued
  // to run once the panel has gone.
  face_.LetEventsThrough();
  for (int waited = 0; waited < kLosingPauseMs; waited += kPauseStepMs) {
    face_.Sleep(kPauseStepMs);
    face_.LetEventsThrough();
  }
  face_.SetVisible({Widget::pandouble}, false);
}

void Show::WinTaken() { face_.SetVisible({Widget::pandouble}, false); }

void Show::StakeReturned() { face_.PlaySound(Sound::sound102, false); }

void Show::GambleClosed(std::optional<int32_t> taken) {
  if (taken) {
    Win(*taken);
  } else {
    face_.SetCaption({Widget::LABWIN}, words_.noWin);
    face_.SetCaption({Widget::Lblwin}, " ");
  }
  for (int i = 1; i <= 5; ++i) face_.SetEnabled(Payline(i), true);
  for (int i = 1; i <= 5; ++i) face_.SetEnabled(varlo::Play(i), true);
  face_.SetEnabled({Widget::COINSIN}, true);
  face_.SetFocus({Widget::varlo});
}

void Show::OfferGuesses(bool colourOffered, bool suitOffered) {
  face_.SetEnabled({Widget::betred}, colourOffered);
  face_.SetEnabled({Widget::betblack}, colourOffered);
  face_.SetEnabled({Widget::cancelbet}, true);
  for (int k = 1; k <= kCards; ++k) face_.SetEnabled(SuitButton(k), suitOffered);
}

void Show::ShowStake(int32_t atrisk) { face_.SetCaption({Widget::risklab}, std::string(words_.atRisk) + FormatCoins(atrisk)); }

void Show::ShowPossibleWins(int32_t atrisk, bool colourOffered, bool suitOffered) {
  face_.SetVisible({Widget::lblblackred}, colourOffered);
  face_.SetVisible({Widget::lblsuit}, suitOffered);
  face_.SetCaption({Widget::lblblackred}, std::string(words_.colourWin) + FormatCoins(int64_t{2} * atrisk));
  face_.SetCaption({Widget::lblsuit}, std::string(words_.suitWin) + FormatCoins(int64_t{4} * atrisk));
}

void Show::AddToHistory(int gamblecount, int card) {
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

void Show::SlideInBanner(Widget banner) {
  face_.SetVisible({banner}, true);
  // No events are let through on the way, so the banner is only seen at rest;
  // a face that shows nothing goes there at once.
  const int32_t from = shows_ ? kBannerStart : kBannerRest;
  for (int32_t top = from; top <= kBannerRest; ++top) face_.SetPlace({banner}, kBannerLeft, top);
}

}  // namespace varlo
