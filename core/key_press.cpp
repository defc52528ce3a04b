// The keyboard's commands: the space bar repeats the bet last chosen with a
// play button, any other key is a space for the control with the focus, and a
// press that arrives while an earlier one is still being handled is turned
// away. And the menu's windows, under which the machine waits.
#include "core/checked.h"
#include "core/machine.h"

namespace varlo {

bool Machine::KeysOn() const {
  const Phase now = phase();
  return (now == Phase::Idle || now == Phase::Round) && s_.freespins < 1;
}

bool Machine::PressKey(bool space) {
  if (!KeysOn()) return false;
  if (s_.bank < s_.TotalBet()) {
    show_.ShortOfCredit();
    show_.FocusCabinet();
    return false;
  }
  // At the field's limit the count stands still: a wrapped count would read as no press at all.
  CheckedAdd(s_.keycount, 1);
  if (s_.keycount > 1) return false;
  if (!space) {
    s_.keycount = 0;
    return true;
  }
  const int button = PlayButtonForBet(s_.betperline);
  if (button == 0) return false;
  PressPlay(button);
  s_.keycount = 0;
  return false;
}

bool Machine::OpenMenuWindow(MenuWindow window) {
  // No window opens over a recall: a key or click ends the recall first.
  if (s_.freespins > 0 || s_.gambling || window > MenuWindow::History || phase() == Phase::Recall) return false;
  switch (window) {
    case MenuWindow::Options:
      if (phase() != Phase::Idle) return false;
      show_.Silence();
      WithdrawGambleOffer();
      break;
    case MenuWindow::History:
      // The last game shows whole: the offer to gamble its win goes, as for the options.
      if (phase() != Phase::Idle) return false;
      WithdrawGambleOffer();
      break;
    case MenuWindow::Paytable:
      if (s_.menuwindows > 0) return false;
      break;
    case MenuWindow::About:
      if (s_.menuwindows > 0) return false;
      show_.Play(Sound::Click);
      break;
  }
  CheckedAdd(s_.menuwindows, 1);
  return true;
}

void Machine::CloseMenuWindow() {
  if (s_.menuwindows > 0) --s_.menuwindows;
}

void Machine::GreyCabinet() { show_.CabinetGreyed(); }
void Machine::BlankCreditMeters() { show_.CreditBlank(); }
void Machine::ShowPlayerCaption(std::string_view shownName) { show_.PlayerNamed(shownName); }

void Machine::RestoreCabinet() {
  // The options window opens only with no win on offer, so DOUBLE UP stays dark.
  show_.CabinetRestored();
}

void Machine::Tell(std::string_view title, std::string_view text) { show_.Message(title, text); }

void Machine::Leaving(bool chosen) {
  if (chosen)
    show_.Play(Sound::Click);
  else
    show_.Silence();
}

}  // namespace varlo
