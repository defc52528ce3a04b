// The show's steps for the meters, the buttons, a spin and the feature, each in
// the order the face has always been told them.
#include "core/show.h"

#include "core/win_lines.h"

namespace varlo {

void Show::PlayerNamed(std::string_view name) {
  // The caption is the words' current-player text with the name appended directly, so any space
  // between them must come from that text.
  face_.SetCaption({Widget::varlo}, std::string(words_.currentPlayer) + std::string(name));
}

void Show::CabinetGreyed() { face_.SetEnabled({Widget::varlo}, false); }

// Giving the cabinet back also hides every cell cover and leaves DOUBLE UP disabled, so no win
// display or gamble offer is left showing from before it was greyed.
void Show::CabinetRestored() {
  face_.SetEnabled({Widget::varlo}, true);
  face_.SetVisible({Widget::varlo}, true);
  CellCoversHidden();
  face_.SetEnabled({Widget::doublebutton}, false);
}

void Show::CreditBlank() {
  face_.SetCaption({Widget::Lblcredit}, "");
  face_.SetCaption({Widget::PANELBANK}, "");
}

// Each marker pair i and i+9 is first set lit with picture i, then lines+1..9 are overwritten with
// unlit picture i+9: with lines = 5, markers 6..9 and 15..18 get pictures 15..18, and lines of 9
// or more leaves all lit.
void Show::LinesLit(int lines) {
  for (int i = 1; i <= kLines; ++i) {
    const Picture lit{PictureList::imglinmarks, static_cast<int16_t>(i)};
    face_.SetPicture(Marker(i), lit);
    face_.SetPicture(Marker(i + kLines), lit);
  }
  for (int i = lines + 1; i <= kLines; ++i) {
    const Picture unlit{PictureList::imglinmarks, static_cast<int16_t>(i + kLines)};
    face_.SetPicture(Marker(i), unlit);
    face_.SetPicture(Marker(i + kLines), unlit);
  }
}

void Show::CellCoversHidden() {
  for (int n = 1; n <= kCells; ++n) face_.SetVisible(Flasher(n), false);
}

void Show::FocusCabinet() { face_.SetFocus({Widget::varlo}); }
void Show::FocusLineButton(int k) { face_.SetFocus(Payline(k)); }
void Show::FocusPlayButton(int k) { face_.SetFocus(varlo::Play(k)); }

void Show::ShortOfCredit() {
  face_.PlaySound(Sound::Refusal, false);
  face_.SetVisible({Widget::SSPanel1}, true);
}

void Show::HideCreditNotice() { face_.SetVisible({Widget::SSPanel1}, false); }
// Nothing here is gated on shows_ or hears_; events are let through once after the line segments
// are hidden and again after every flasher is hidden and reset to the empty cell.
void Show::SpinCleared() {
  for (int i = 1; i <= kLines; ++i) face_.SetVisible(Marker(i), true);
  for (int i = 1; i <= 6; ++i) face_.SetVisible(Lineflash(i), false);
  face_.LetEventsThrough();
  for (int n = 1; n <= kCells; ++n) {
    face_.SetVisible(Flasher(n), false);
    face_.SetPicture(Flasher(n), kEmptyCell);
  }
  face_.LetEventsThrough();
  face_.SetVisible({Widget::SSPanel1}, false);
  face_.SetEnabled({Widget::doublebutton}, false);
  face_.SetTimer(Timer::Timer1, false);
  face_.SetTimer(Timer::Timer4, false);
  face_.SetTimer(Timer::Timerrespin, false);
}

void Show::FreeSpinsShown() {
  if (!shows_) return;
  face_.SetVisible({Widget::spinsleft}, true);
  for (int i = 1; i <= 5; ++i) face_.SetVisible(Payline(i), false);
  for (int i = 1; i <= 5; ++i) face_.SetVisible(varlo::Play(i), false);
  face_.SetVisible({Widget::COINSIN}, false);
  face_.SetVisible({Widget::doublebutton}, false);
}

void Show::FreeSpinsLeft(int left) {
  if (!shows_) return;
  face_.SetCaption({Widget::spinsleft}, std::string(words_.freeSpinsRemaining) + FormatCoins(left));
}

// Skipped only when the face hears nothing; the total goes to the win meter through Win, and TAKE
// WIN is made both usable and visible.
void Show::FreeSpinsCompleted(int64_t total) {
  if (!hears_) return;
  face_.SetCaption({Widget::spinsleft}, words_.freeSpinsCompleted);
  Win(total);
  face_.SetTimer(Timer::Timerrespin, false);
  face_.SetEnabled({Widget::takewin}, true);
  face_.SetVisible({Widget::takewin}, true);
}

// A playButton of 0 leaves the focus where it is.
void Show::FeatureTaken(int playButton) {
  if (!shows_) return;
  face_.SetVisible({Widget::spinsleft}, false);
  for (int j = 1; j <= 5; ++j) {
    face_.SetEnabled(varlo::Play(j), true);
    face_.SetVisible(varlo::Play(j), true);
    face_.SetVisible(Payline(j), true);
    face_.SetEnabled(Payline(j), true);
  }
  face_.SetVisible({Widget::COINSIN}, true);
  face_.SetVisible({Widget::doublebutton}, true);
  face_.SetEnabled({Widget::doublebutton}, true);
  face_.SetVisible({Widget::takewin}, false);
  if (playButton != 0) face_.SetFocus(varlo::Play(playButton));
}

void Show::HeartFrame(int cell, int frame) {
  face_.SetPicture(Flasher(cell), {PictureList::ImageList1, static_cast<int16_t>(frame)});
  face_.SetVisible(Flasher(cell), true);
}

// Unlike HeartFrame, the cover's visibility is left as it stands; WinLineFrame is what keeps a
// Wild's cover shown.
void Show::WildFrame(int cell, int frame) {
  face_.SetPicture(Flasher(cell), {PictureList::ImageList2, static_cast<int16_t>(frame)});
}

void Show::WinLineFrame(int line, int count, const OneBased<int16_t, kReels>& wildcells, bool lit) {
  for (int i = 1; i <= 6; ++i) face_.SetSegment(i, kLineSegments[static_cast<size_t>(line - 1)][static_cast<size_t>(i - 1)]);
  for (int i = 1; i <= 6; ++i) face_.SetVisible(Lineflash(i), lit);
  face_.SetVisible(Marker(line), !lit);
  for (int reel = 1; reel <= count && reel <= kReels; ++reel) {
    const int16_t cell = LineCell(line, reel);
    face_.SetVisible(Flasher(cell), cell == wildcells[reel] || lit);
  }
}

}  // namespace varlo
