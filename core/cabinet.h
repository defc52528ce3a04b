// The machine's face: the one interface through which the rules touch the
// window. The rules are written as ordered steps on it; the game window
// implements it with widgets and timers, the tests with a recording fake, the
// odds program with a face that does nothing.
//
// Protocol, in brief:
//  - Commands enter the machine from the face's owner: Machine::CoinIn,
//    QuickCredit, Collect, PressPayline(k), PressPlay(k), TakeWin, and
//    Machine::Tick(timer) for every tick of an enabled timer.
//  - PressPlay runs a whole round inside the call: the reels are chosen,
//    settled, animated (MoveStrip + Sleep, frame by frame) and paid before it
//    returns. It lets pending window events through only at LetEventsThrough,
//    so a tick, a key or a menu command may run inside a round. The machine
//    refuses every command its phase (Machine::phase) does not allow; disabled
//    and hidden buttons are only a courtesy to the player.
//  - The machine never asks the face what it shows: it decides from its state.
//  - SetTimer(t, true) asks the face to call Machine::Tick(t) at the timer's
//    interval until SetTimer(t, false). Ticks come only from the event loop.
//  - Sleep blocks; nothing else runs meanwhile. MoveStrip must show the strip
//    at its new place before it returns, as no events are handled during a spin.
//  - PlaySound starts a sound and returns at once; one channel, so it cuts off
//    whatever was playing. StopSound silences it.
//  - A face operation that fails is skipped silently; the rules go on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/money.h"

namespace varlo {

// Every control of the main window and its gamble panel, by its own name.
enum class Widget : uint8_t {
  varlo,
  PANELBANK, Lblcredit, LABWIN, Lblwin, LABLAST, lbllastbet, spinsleft,
  back, reel, flasher, l, Lineflash,
  payline, play, COINSIN, doublebutton, takewin, SSPanel1,
  pandouble, risklab, lblblackred, lblsuit, suitbet, piccardholder, betred, cancelbet, betblack,
  historypic, Lblpasthistory, gamblewin, gamblelose,
  mnuexit, mnuvarloabout, mnuzerocredit, mnuptble, mnuplayer, mnuquickcredit, mnuhistory,
  // The notice over the reels while a past game is shown again: it says which, and that it is no play.
  recallnotice,
};

// A control: its widget kind and, for arrays, its index (from 1).
struct Control {
  Widget widget;
  int16_t index = 0;
  constexpr bool operator==(const Control&) const = default;
};

// The control's name as the window knows it: "PANELBANK", "play(3)", "reel2".
std::string ControlName(Control control);

constexpr Control Play(int k) { return {Widget::play, static_cast<int16_t>(k)}; }
constexpr Control Payline(int k) { return {Widget::payline, static_cast<int16_t>(k)}; }
constexpr Control Flasher(int n) { return {Widget::flasher, static_cast<int16_t>(n)}; }
constexpr Control Marker(int n) { return {Widget::l, static_cast<int16_t>(n)}; }
constexpr Control Lineflash(int n) { return {Widget::Lineflash, static_cast<int16_t>(n)}; }

enum class Timer : uint8_t { Timer1, Timer2, Timer4, Timerrespin, Timerwincounter };
inline constexpr int kTimerCount = 5;
std::string_view TimerName(Timer timer);
int TimerInterval(Timer timer);  // milliseconds

// The sounds keep their own names; beside them, a name for each thing a sound is
// played for (one recording serves several). sound103 and sound104 are loaded
// but played for nothing.
enum class Sound : uint8_t {
  sound101 = 101, sound102, sound103, sound104, sound105, sound106,
  sound107, sound108, sound109, sound110, sound111,

  SmallWin = sound101,    // a spin's win of 1 to 20 coins; a colour guessed right
  MediumWin = sound102,   // 21 to 45 coins
  StartUp = sound102,     // the first record loaded
  WinTaken = sound102,    // the take win, and the gamble's stake taken home
  BigWin = sound105,      // 450 coins or more
  Click = sound106,       // a play button, the double-up and its guesses, exit, about, collect
  ReelStop = sound107,    // each reel coming to rest
  FreeSpinMusic = sound108,  // looped through the free spins
  Refusal = sound109,     // not enough credit for the bet; a suit guessed wrong
  ColourLost = sound110,  // a colour guessed wrong
  LargeWin = sound111,    // 46 to 449 coins
};
std::string SoundName(Sound sound);

// Picture lists; pictures are addressed by index from 1.
enum class PictureList : uint8_t { imglinmarks, ImageList1, ImageList2, imagelistcards };
struct Picture {
  PictureList list;
  int16_t index;
  constexpr bool operator==(const Picture&) const = default;
};
std::string PictureName(Picture picture);  // "imglinmarks(3)"

inline constexpr Picture kEmptyCell{PictureList::ImageList1, 16};

struct Rgb {
  uint8_t red, green, blue;
  constexpr bool operator==(const Rgb&) const = default;
};

// A straight win-line segment in twips of the main window, with its colour.
struct Segment {
  int32_t x1, y1, x2, y2;
  Rgb colour;
  constexpr bool operator==(const Segment&) const = default;
};

class Cabinet {
 public:
  virtual ~Cabinet() = default;

  virtual void SetCaption(Control control, std::string_view text) = 0;
  // Meter captions; a face that shows nothing may skip the formatting.
  virtual void SetCoins(Control control, int64_t coins) { SetCaption(control, FormatCoins(coins)); }
  virtual void SetDollars(Control control, int64_t coins) { SetCaption(control, FormatDollars(coins)); }

  virtual void SetVisible(Control control, bool visible) = 0;
  virtual void SetEnabled(Control control, bool enabled) = 0;
  virtual void SetPicture(Control control, Picture picture) = 0;
  virtual void SetFocus(Control control) = 0;

  // Sets the Top (twips) of reel r's strip inside its window and shows it.
  virtual void MoveStrip(int reel, int32_t top) = 0;
  // Moves a control's top-left corner to (left, top) twips inside its container.
  virtual void SetPlace(Control control, int32_t left, int32_t top) = 0;
  // Places Lineflash(i) (1..6); its visibility is set apart.
  virtual void SetSegment(int segment, const Segment& geometry) = 0;

  virtual void SetTimer(Timer timer, bool enabled) = 0;
  virtual void PlaySound(Sound sound, bool loop) = 0;
  virtual void StopSound() = 0;
  virtual void LetEventsThrough() = 0;
  virtual void Sleep(int milliseconds) = 0;
  // A message box with an information icon and one OK button; returns when closed.
  virtual void ShowMessage(std::string_view title, std::string_view text) = 0;

  // False for a face that shows nothing: it is told none of the display
  // steps, and the reel animation and the steps that only clear the display
  // are skipped.
  virtual bool ShowsAnything() const { return true; }
  // False for a face that, showing nothing, takes none of the event points,
  // clocks, sounds, pauses and messages either: it is told nothing at all. A
  // face that shows something hears everything, whatever it answers here.
  virtual bool HearsAnything() const { return true; }
};

}  // namespace varlo
