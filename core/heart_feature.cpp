// The Heart feature: the trigger and its return cap, the retrigger and Heart
// pays of the free spins, the free-spin bookkeeping and the automatic play.
#include <limits>

#include "core/heart_feature.h"

#include "core/checked.h"
#include "core/machine.h"
#include "core/pay_table.h"

namespace varlo {

int FreeSpinHearts(int heartsum) {
  switch (heartsum) {
    case 15: return 2;
    case 21: case 25: case 35: return 3;
    case 31: case 41: case 45: return 4;
    case 51: return 5;
    default: return 0;
  }
}

int32_t ProjectedReturn(int32_t total, int32_t bet, int32_t wager) {
  // Exact rational arithmetic, so a half is a true half and goes to the even number.
  const int64_t numerator = (int64_t{total} + int64_t{220} * bet) * 100;
  // Nothing wagered: the return is unbounded, or nothing at all.
  if (wager == 0) {
    if (numerator == 0) return 0;
    return numerator > 0 ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min();
  }
  int64_t quotient = numerator / wager;
  int64_t remainder = numerator % wager;
  if (remainder != 0 && ((remainder < 0) != (wager < 0))) {
    quotient -= 1;
    remainder += wager;
  }
  const int64_t twice = 2 * (remainder < 0 ? -remainder : remainder);
  const int64_t divisor = wager < 0 ? -int64_t{wager} : wager;
  if (twice > divisor || (twice == divisor && quotient % 2 != 0)) quotient += 1;
  if (quotient > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (quotient < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(quotient);
}

Settled Machine::HeartTrigger() {
  const int run = TriggerRun(s_.heartsum);
  if (run == 0) return Settled::Stood;
  const int16_t bet = s_.TotalBet();
  // The wager always holds this spin's bet here; without it there is nothing to divide by.
  if (s_.wager != 0) s_.projectedreturn = ProjectedReturn(s_.total, bet, s_.wager);
  if (regulation_.returnCap && s_.projectedreturn > kReturnCap && !lastReplacement_) {
    VoidRound();
    return Settled::Withdrawn;
  }
  for (int reel = 1; reel <= kReels; ++reel) {
    s_.reelheld[reel] = reel <= run ? 1 : 0;
    if (reel > run) s_.heartcell[reel] = 0;
  }
  outcome_.hearts = static_cast<int16_t>(run);
  outcome_.heartPay = HeartPay(run) * bet;
  // The spin that brings the Hearts is counted the first of the feature's spins.
  outcome_.freeSpinsAwarded = kFreeSpins - 1;
  s_.spinwin += outcome_.heartPay;
  s_.freespins = kFreeSpins;
  s_.freespinsplayed = 0;
  return Settled::Stood;
}

void Machine::HeartRetrigger() {
  for (int reel = 3; reel <= kReels; ++reel) {
    if (s_.heartcode[reel] == kReelCode[static_cast<size_t>(reel - 1)] && s_.reelheld[reel] != 1) {
      s_.freespins = kFreeSpins;
      s_.reelheld[reel] = 1;
      s_.freespinsplayed = 0;
      outcome_.freeSpinsAwarded = kFreeSpins - 1;
    }
  }
  const int hearts = FreeSpinHearts(s_.heartsum);
  outcome_.heartPay = HeartPay(hearts) * s_.TotalBet();
  if (outcome_.heartPay > 0) outcome_.hearts = static_cast<int16_t>(hearts);
  s_.spinwin += outcome_.heartPay;
}

void Machine::FreeSpinBookkeeping() {
  show_.FreeSpinsShown();
  s_.freespinsplayed = static_cast<int16_t>(s_.freespinsplayed + 1);
  show_.Clock(Timer::Timerwincounter, true);
  s_.rollstep = 1;

  if (s_.freespinsplayed == s_.freespins) {
    CheckedAdd(s_.featuretotal, s_.spinwin);
    show_.FreeSpinsCompleted(s_.featuretotal);
    return;
  }
  show_.FreeSpinsLeft(s_.freespins - s_.freespinsplayed);
  if (s_.loopsound == 0) {
    show_.Play(Sound::FreeSpinMusic, true);
    s_.loopsound = 1;
  }
  CheckedAdd(s_.featuretotal, s_.spinwin);
  show_.WinCoins(s_.featuretotal);
}

void Machine::RespinTick() {
  // Under a menu window the feature waits, its clock still running, and plays
  // on once the window has closed.
  if (s_.menuwindows > 0) return;
  const int button = PlayButtonForBet(s_.betperline);
  show_.Clock(Timer::Timer2, false);
  show_.Clock(Timer::Timerrespin, false);
  // Only the feature's own clock plays a free spin, and never inside a round.
  if (button != 0 && phase() == Phase::FreeSpins) PlayRound(button);
}

}  // namespace varlo
