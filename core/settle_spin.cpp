// Settling a spin: the charge, the Heart step, the lines, the keep draw, the
// reel animation and the payout, in the order the machine has always done them.
#include "core/checked.h"
#include "core/line_evaluation.h"
#include "core/machine.h"

namespace varlo {

std::optional<Sound> WinSound(int32_t spinwin) {
  if (spinwin < 1) return std::nullopt;
  if (spinwin <= 20) return Sound::sound101;
  if (spinwin <= 45) return Sound::sound102;
  if (spinwin <= 449) return Sound::sound111;
  return Sound::sound105;
}

void Machine::ShowTotalBet() {
  face_.SetCoins({Widget::LABLAST}, s_.TotalBet());
  face_.SetDollars({Widget::lbllastbet}, s_.TotalBet());
}

Settled Machine::SettleSpin() {
  face_.SetTimer(Timer::Timer4, false);
  face_.SetTimer(Timer::Timer1, false);
  s_.spinwin = 0;
  s_.rolled = 0;
  s_.rollstep = 0;
  face_.SetEnabled({Widget::takewin}, false);

  const int16_t bet = s_.TotalBet();
  charge_ = {};
  if (s_.freespins < 1) {
    charge_.bank = CheckedSub(s_.bank, bet);
    charge_.wager = CheckedAdd(s_.wager, bet);
    face_.SetCoins({Widget::PANELBANK}, s_.bank);
    face_.SetCaption({Widget::LABWIN}, "Good Luck");
    charge_.games = CheckedAdd(s_.games, 1);
    ShowTotalBet();
  }
  s_.winline.Fill(0);

  if (HeartStep() == Settled::Withdrawn) return Settled::Withdrawn;
  EvaluateLines();
  if (s_.spinwin > 0) s_.rollstep = 1;
  charge_.total = CheckedAdd(s_.total, s_.spinwin);

  if (s_.freespins <= 0 && regulation_.keepDraw) {
    const int keepdraw = random_.Draw(7);
    if (keepdraw > 2 && s_.spinwin >= 1 && !lastReplacement_) {
      VoidRound();
      return Settled::Withdrawn;
    }
  }
  if (s_.freespins < 1) ShowCredit();
  face_.LetEventsThrough();
  if (shows_) AnimateReels();

  if (s_.freespins <= 0)
    CheckedAdd(s_.bank, s_.spinwin);
  else
    face_.SetTimer(Timer::Timer2, true);
  for (int reel = 1; reel <= kReels; ++reel)
    if (s_.wildcell[reel] > 0) {
      face_.SetTimer(Timer::Timer4, true);
      break;
    }
  if (s_.spinwin > 0) face_.SetTimer(Timer::Timer1, true);
  if (s_.freespins <= 0) {
    if (const auto sound = WinSound(s_.spinwin)) face_.PlaySound(*sound, false);
    face_.LetEventsThrough();
  }

  if (s_.freespinsplayed < s_.freespins) {
    FreeSpinBookkeeping();
    return Settled::Stood;
  }
  s_.featuretotal = 0;
  face_.SetCoins({Widget::PANELBANK}, s_.bank);
  if (s_.spinwin < 1) {
    face_.SetCaption({Widget::LABWIN}, "No Win");
    return Settled::Stood;
  }
  face_.SetEnabled({Widget::doublebutton}, true);
  s_.gambleoffer = true;
  s_.rollstep = 1;
  face_.SetTimer(Timer::Timerwincounter, true);
  return Settled::Stood;
}

void Machine::EvaluateLines() {
  int32_t win = 0;
  ForEachLinePay(s_.linesymbols, s_.lines, [&](const LinePay& paid) {
    win += s_.betperline * paid.pay;
    s_.winline[paid.line] = static_cast<int16_t>(paid.line);
    s_.wincount[paid.line] = static_cast<int16_t>(paid.count);
  });
  s_.spinwin += win;
}

void Machine::VoidRound() {
  // Only what the charge actually did is undone: a step that was skipped at
  // the edge of a meter's range must not be reversed into a wrong value.
  const int16_t bet = s_.TotalBet();
  if (charge_.wager) CheckedSub(s_.wager, bet);
  if (charge_.total) CheckedSub(s_.total, s_.spinwin);
  if (charge_.bank) CheckedAdd(s_.bank, bet);
  if (charge_.games) CheckedSub(s_.games, 1);
  charge_ = {};
}

}  // namespace varlo
