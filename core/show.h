// The show: the one holder of the machine's face. The machine tells it what
// happened (a spin charged, the reels stopping, an outcome, a meter, a message)
// and the show turns that into the face's ordered steps and event points. Only
// the show calls a Cabinet step; a second face, or the same face in another
// language, plugs in below it and leaves the rules alone.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/cabinet.h"
#include "core/face_memory.h"
#include "core/game_record.h"
#include "core/machine_state.h"
#include "core/show_words.h"

namespace varlo {

// The double-up panel's geometry and pace.
// Where both banners come to rest, in twips inside the panel.
inline constexpr int32_t kBannerLeft = 700;
inline constexpr int32_t kBannerRest = 5000;
// Where history slot k (1..5) stands at start, in twips inside the panel.
inline constexpr int32_t kHistoryTop = 3960;
constexpr int32_t HistoryLeft(int position) { return 360 + 600 * (position - 1); }
// How long the losing panel stays up, and the steps in which it waits.
inline constexpr int kLosingPauseMs = 3000;
inline constexpr int kPauseStepMs = 50;

class Show {
 public:
  explicit Show(Cabinet& face, const ShowWords& words = kCabinetWords)
      : face_(face), words_(words), shows_(face_.ShowsAnything()), hears_(face_.HearsAnything()) {}

  // False for a face that shows nothing: the steps that only animate or clear
  // the display are then left out.
  bool showsAnything() const { return shows_; }
  // False for a face that hears nothing either: no clock, sound or event point reaches it.
  bool hearsAnything() const { return hears_; }

  // Event points, clocks, sounds and messages, in the order the rules reach them.
  void EventPoint() {
    if (hears_) face_.LetEventsThrough();
  }
  void Pause(int milliseconds) { face_.Sleep(milliseconds); }
  void Clock(Timer timer, bool on) {
    if (hears_) face_.SetTimer(timer, on);
  }
  void Play(Sound sound, bool loop = false) {
    if (hears_) face_.PlaySound(sound, loop);
  }
  void Silence() { face_.StopSound(); }
  void Message(std::string_view title, std::string_view text) { face_.ShowMessage(title, text); }
  // Quick credit refused at its limit: the message box that says so.
  void CreditLimitReached() { face_.ShowMessage(words_.limitTitle, words_.limitText); }

  // The meters. Credit and Win show coins and dollars; the Coins forms only the coin meter.
  // The steps every spin takes are written here, so that on a face that shows
  // nothing they come to one test each.
  void Credit(int64_t coins) {
    if (!shows_) return;
    face_.SetCoins({Widget::PANELBANK}, coins);
    face_.SetDollars({Widget::Lblcredit}, coins);
  }
  void CreditCoins(int64_t coins) {
    if (shows_) face_.SetCoins({Widget::PANELBANK}, coins);
  }
  void Win(int64_t coins) {
    if (!shows_) return;
    face_.SetCoins({Widget::LABWIN}, coins);
    face_.SetDollars({Widget::Lblwin}, coins);
  }
  void WinCoins(int64_t coins) {
    if (shows_) face_.SetCoins({Widget::LABWIN}, coins);
  }
  // "No Win" in the win meter.
  void NoWin() {
    if (shows_) face_.SetCaption({Widget::LABWIN}, words_.noWin);
  }
  void Bet(int64_t coins) {
    if (!shows_) return;
    face_.SetCoins({Widget::LABLAST}, coins);
    face_.SetDollars({Widget::lbllastbet}, coins);
  }

  // The window's caption, with the player's name.
  void PlayerNamed(std::string_view name);
  // The cabinet greyed behind a window that works in its place, and given back.
  void CabinetGreyed();
  void CabinetRestored();
  void CreditBlank();
  // The line markers: 1..lines lit, the rest unlit.
  void LinesLit(int lines);
  // Every cell cover hidden: nothing of a spin's win left on the reels.
  void CellCoversHidden();

  // The focus: on the cabinet itself, a line button or a play button (k = 1..5).
  void FocusCabinet();
  void FocusLineButton(int k);
  void FocusPlayButton(int k);

  // Credit short of the bet: the refusal's sound and its notice; HideCreditNotice takes the notice away.
  void ShortOfCredit();
  void HideCreditNotice();
  void CoinsButton(bool on) {
    if (shows_) face_.SetEnabled({Widget::COINSIN}, on);
  }
  // DOUBLE UP lit for the win on offer, or dark.
  void GambleOffered(bool on) {
    if (shows_) face_.SetEnabled({Widget::doublebutton}, on);
  }
  // Lines, play buttons and COINS, as a round ends (or credit comes in between rounds).
  void BetButtonsOn() {
    if (!shows_) return;
    for (int i = 1; i <= 5; ++i) {
      face_.SetEnabled(varlo::Play(i), true);
      face_.SetEnabled(Payline(i), true);
    }
    face_.SetEnabled({Widget::COINSIN}, true);
  }

  // A paid spin pressed: the click, and the last spin's clocks stopped.
  void PaidSpinPressed() {
    if (!hears_) return;
    face_.PlaySound(Sound::Click, false);
    face_.SetTimer(Timer::Timer1, false);
    face_.SetTimer(Timer::Timer2, false);
    face_.SetTimer(Timer::Timer4, false);
  }
  // The round's buttons off; a paid round also clears the win meter and stops its count.
  void RoundBegins(bool paid) {
    if (!hears_) return;
    face_.SetEnabled({Widget::COINSIN}, false);
    for (int i = 1; i <= 5; ++i) {
      face_.SetEnabled(varlo::Play(i), false);
      face_.SetEnabled(Payline(i), false);
    }
    if (!paid) return;
    face_.SetVisible({Widget::doublebutton}, true);
    face_.SetCaption({Widget::LABWIN}, words_.goodLuck);
    face_.SetCaption({Widget::Lblwin}, " ");
    face_.SetTimer(Timer::Timerwincounter, false);
  }
  // What is left on the reels of the last spin cleared before the next is drawn.
  void SpinCleared();
  // The spin's settling begins: the display clocks stopped and TAKE WIN off.
  void SettleBegins() {
    if (!hears_) return;
    face_.SetTimer(Timer::Timer4, false);
    face_.SetTimer(Timer::Timer1, false);
    face_.SetEnabled({Widget::takewin}, false);
  }
  // A paid spin's bet taken: the credit without it and the bet.
  void Charged(int64_t bank, int64_t bet) {
    if (!shows_) return;
    face_.SetCoins({Widget::PANELBANK}, bank);
    face_.SetCaption({Widget::LABWIN}, words_.goodLuck);
    Bet(bet);
  }
  // The reels run and stop one after another at their `stops`, at the player's
  // reel speed, each stop clicking when `clicks`.
  void ReelsRun(const OneBased<int16_t, kReels>& stops, int reelspeed, bool clicks);

  // The feature: the base game's buttons hidden while its free spins play, the
  // spins left, and the end with its win waiting for TAKE WIN.
  void FreeSpinsShown();
  void FreeSpinsLeft(int left);
  void FreeSpinsCompleted(int64_t total);
  // The feature's win taken: the base game's buttons back, DOUBLE UP lit, the focus on `playButton` (0 for none).
  void FeatureTaken(int playButton);

  // One frame of a Heart's or a Wild's animation in its cell cover.
  void HeartFrame(int cell, int frame);
  void WildFrame(int cell, int frame);
  // One tick of the win line display: `line`'s segments and marker, and its first
  // `count` cells, lit or dark; a Wild's cell stays shown either way.
  void WinLineFrame(int line, int count, const OneBased<int16_t, kReels>& wildcells, bool lit);

  // A past game shown again (recall.cpp): from RecallBegins the face's memory
  // stands still, the notice and the caption say which game it is, and every
  // control is dark; RecallEnds silences it and paints the face back whole.
  void RecallBegins(int32_t game);
  void RecallEnds();
  // Paints the whole face again from what it was last told.
  void Paint() { face_.Paint(); }

  // The double-up (show_gamble.cpp). `colourOffered` and `suitOffered` say
  // whether a right colour or suit guess could still be paid; a guess that
  // could not is neither lit nor shown with its figure.
  //
  // DOUBLE UP taken, before the stake leaves the credit: the card face down,
  // each suit on its button, the last win's flashers and clocks stopped.
  void GambleOpening();
  // The panel up on the stake: the coin slot, line and play buttons dark, the
  // guesses lit, the win meters, the stake and what a right guess makes of it.
  void GambleOpened(int32_t atrisk, bool colourOffered, bool suitOffered);
  // A guess made: its card, the `gamblecount`th since start, goes into the
  // history row and turns face up; the player sees it at an event point.
  void CardTurned(int32_t atrisk, int gamblecount, int card);
  // The guess was right: its sound, the guesses still payable, the grown stake, the WIN banner.
  void GuessWon(GambleGuess guess, int32_t atrisk, bool colourOffered, bool suitOffered);
  // The guess was wrong: its sound, the LOSE banner, the stake gone and the
  // guesses dark through the losing pause (events let through all along),
  // then the panel goes.
  void GuessLost(GambleGuess guess);
  // TAKE WIN pressed: the panel goes; then, the stake back in the credit, its sound.
  void WinTaken();
  void StakeReturned();
  // The gamble is over: the win meters show what was taken (nothing after a
  // loss), and the line, play and coin buttons and the focus go back to the machine.
  void GambleClosed(std::optional<int32_t> taken);

 private:
  // The double-up panel's parts.
  void OfferGuesses(bool colourOffered, bool suitOffered);
  void ShowStake(int32_t atrisk);
  void ShowPossibleWins(int32_t atrisk, bool colourOffered, bool suitOffered);
  // Puts the card into the slot `gamblecount` (1..10) chooses; from the sixth
  // card on the row first closes up so that this slot stands at its right end.
  void AddToHistory(int gamblecount, int card);
  // Slides gamblewin or gamblelose in from the panel's top to its resting place.
  void SlideInBanner(Widget banner);

  FaceMemory face_;
  const ShowWords& words_;
  bool shows_;
  bool hears_;
};

}  // namespace varlo
