// Settling a spin: the charge, the Heart step, the lines, the keep draw, the
// reel animation and the payout, in the order the machine has always done them.
#include "core/checked.h"
#include "core/heart_feature.h"
#include "core/line_evaluation.h"
#include "core/machine.h"
#include "core/win_lines.h"

namespace varlo {

std::optional<Sound> WinSound(int32_t spinwin) {
  if (spinwin < 1) return std::nullopt;
  if (spinwin <= 20) return Sound::sound101;
  if (spinwin <= 45) return Sound::sound102;
  if (spinwin <= 449) return Sound::sound111;
  return Sound::sound105;
}

void Machine::ShowTotalBet() { show_.Bet(s_.TotalBet()); }

Settled Machine::SettleSpin() {
  show_.SettleBegins();
  s_.spinwin = 0;
  s_.rolled = 0;
  s_.rollstep = 0;

  charge_ = {};
  outcome_.free = s_.freespins > 0;
  outcome_.stops = s_.reelstop;
  outcome_.held = s_.reelheld;
  outcome_.lines.clear();
  outcome_.heartPay = 0;
  outcome_.hearts = 0;
  outcome_.freeSpinsAwarded = 0;
  if (s_.freespins < 1) {
    if (!TakeCharge()) return Settled::Refused;
    show_.Charged(s_.bank, s_.TotalBet());
  }
  s_.winline.Fill(0);

  if (HeartStep() == Settled::Withdrawn) return Settled::Withdrawn;
  EvaluateLines();
  // A win that a meter could not hold is not made at all: counted in Total Won
  // but never reaching the credit, it would be money the books cannot find.
  if (!WinFits(s_.spinwin)) {
    s_.spinwin = 0;
    s_.winline.Fill(0);
    s_.wincount.Fill(0);
    outcome_.lines.clear();
    outcome_.heartPay = 0;
    outcome_.hearts = 0;
  }
  outcome_.win = s_.spinwin;
  if (s_.spinwin > 0) s_.rollstep = 1;
  charge_.counted = CheckedAdd(s_.total, s_.spinwin);

  if (s_.freespins <= 0 && regulation_.keepDraw) {
    const int keepdraw = random_.Draw(7);
    if (keepdraw > 2 && s_.spinwin >= 1 && !lastReplacement_) {
      VoidRound();
      return Settled::Withdrawn;
    }
  }
  if (s_.freespins < 1) ShowCredit();
  show_.EventPoint();
  if (show_.showsAnything()) show_.ReelsRun(s_.reelstop, s_.reelspeed, s_.loopsound != 1);

  if (s_.freespins <= 0)
    CheckedAdd(s_.bank, s_.spinwin);
  else
    show_.Clock(Timer::Timer2, true);
  if (show_.hearsAnything()) {
    for (int reel = 1; reel <= kReels; ++reel)
      if (s_.wildcell[reel] > 0) {
        show_.Clock(Timer::Timer4, true);
        break;
      }
  }
  if (s_.spinwin > 0) show_.Clock(Timer::Timer1, true);
  if (s_.freespins <= 0) {
    if (const auto sound = WinSound(s_.spinwin)) show_.Play(*sound);
    show_.EventPoint();
  }

  if (s_.freespinsplayed < s_.freespins) {
    FreeSpinBookkeeping();
    return Settled::Stood;
  }
  s_.featuretotal = 0;
  show_.CreditCoins(s_.bank);
  if (s_.spinwin < 1) {
    show_.NoWin();
    return Settled::Stood;
  }
  // Only a win the credit still holds may be gambled: one collected at the
  // event point after the win sound has left the machine.
  if (s_.bank >= s_.spinwin) {
    show_.GambleOffered(true);
    s_.gambleoffer = true;
  }
  s_.rollstep = 1;
  show_.Clock(Timer::Timerwincounter, true);
  return Settled::Stood;
}

Settled Machine::HeartStep() {
  if (s_.freespins > 0) {
    HeartRetrigger();
    return Settled::Stood;
  }
  // Most spins start nothing: that is settled here, in line.
  if (TriggerRun(s_.heartsum) == 0) return Settled::Stood;
  return HeartTrigger();
}

void Machine::EvaluateLines() {
  int32_t win = 0;
  ForEachLinePay(s_.linesymbols, s_.lines, [&](const LinePay& paid) {
    LineWin& line = outcome_.lines.emplace_back();
    line.line = static_cast<int16_t>(paid.line);
    line.symbol = paid.symbol;
    line.count = static_cast<int16_t>(paid.count);
    for (int reel = 1; reel <= paid.count; ++reel)
      line.cells[static_cast<size_t>(reel - 1)] = LineCell(paid.line, reel);
    line.coins = s_.betperline * paid.pay;
    win += line.coins;
    s_.winline[paid.line] = static_cast<int16_t>(paid.line);
    s_.wincount[paid.line] = static_cast<int16_t>(paid.count);
  });
  s_.spinwin += win;
}

bool Machine::TakeCharge() {
  // The credit test ran as the round began, but credit may have been collected
  // at an event point since: the bet must be in the credit now. Bank, wager and
  // games move together or not at all.
  const int16_t bet = s_.TotalBet();
  if (s_.bank < bet || !Fits(s_.wager, bet) || !Fits(s_.games, 1)) return false;
  s_.bank -= bet;
  s_.wager += bet;
  s_.games += 1;
  charge_.charged = true;
  return true;
}

bool Machine::WinFits(int32_t win) const {
  if (!Fits(s_.total, win)) return false;
  if (s_.freespins < 1) return Fits(s_.bank, win);
  // The feature's total must still fit the credit when it is taken.
  return Fits(s_.featuretotal, win) && Fits(s_.bank, int64_t{s_.featuretotal} + win);
}

void Machine::VoidRound() {
  // Only what the spin actually moved is undone.
  const int16_t bet = s_.TotalBet();
  if (charge_.charged) {
    s_.bank += bet;
    s_.wager -= bet;
    s_.games -= 1;
  }
  if (charge_.counted) CheckedSub(s_.total, s_.spinwin);
  charge_ = {};
}

}  // namespace varlo
