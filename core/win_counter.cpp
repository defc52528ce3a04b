// The win counter that rolls a win up into the meters, and the take win that
// ends the Heart feature.
#include "core/checked.h"
#include "core/machine.h"

namespace varlo {

int16_t RollStep(int32_t rolled, bool feature) {
  struct Band {
    int32_t upTo;
    int16_t base, feature;
  };
  static constexpr Band kBands[] = {
      {0, 0, 0},      {20, 1, 1},      {50, 2, 1},      {80, 3, 1},     {100, 4, 1},
      {120, 4, 4},    {150, 6, 5},     {200, 6, 6},     {300, 10, 8},   {450, 12, 10},
      {600, 14, 12},  {700, 16, 20},   {1000, 20, 50},  {1500, 30, 100},
  };
  for (const Band& band : kBands)
    if (rolled <= band.upTo) return feature ? band.feature : band.base;
  return feature ? 200 : 50;
}

void Machine::WinCounterTick() {
  if (s_.freespins <= 0) {
    if (s_.winroll == 0) s_.rolled = s_.spinwin;
    CheckedAdd(s_.rolled, s_.rollstep);
    s_.rollstep = RollStep(s_.rolled, false);
    if (s_.rolled < s_.spinwin) {
      show_.Win(s_.rolled);
      return;
    }
    if (s_.loopsound == 0) {
      show_.Win(s_.spinwin);
      ShowCredit();
    }
    show_.Clock(Timer::Timerwincounter, false);
    s_.rolled = 0;
    return;
  }

  CheckedAdd(s_.rolled, s_.rollstep);
  s_.rollstep = RollStep(s_.rolled, true);
  if (s_.rolled < s_.spinwin) {
    const int64_t shown = int64_t{s_.featuretotal} + s_.rolled - s_.spinwin;
    show_.Win(shown);
    return;
  }
  show_.Win(s_.featuretotal);
  show_.Clock(Timer::Timerwincounter, false);
  s_.rolled = 0;
  s_.rollstep = 0;
  show_.EventPoint();
  // The win may have been taken at that event point, ending the feature: only
  // free spins still to play arm their clock.
  if (phase() != Phase::FreeSpins) return;
  show_.Clock(Timer::Timerrespin, true);
}

void Machine::TakeWin() {
  if (phase() != Phase::FeatureWon) return;
  show_.Clock(Timer::Timerwincounter, false);
  show_.Clock(Timer::Timerrespin, false);
  show_.Play(Sound::WinTaken);
  s_.reelheld.Fill(0);
  s_.heartcode.Fill(0);
  s_.heartsum = 0;
  s_.keycount = 0;
  s_.freespinsplayed = 0;
  s_.freespins = 0;
  s_.rolled = 0;
  s_.rollstep = 0;
  show_.Win(s_.featuretotal);
  CheckedAdd(s_.bank, s_.featuretotal);
  ShowCredit();
  s_.featurewin = s_.featuretotal;
  recorder_.FeatureTaken(s_.featuretotal);
  s_.featuretotal = 0;
  s_.gambleoffer = true;
  show_.FeatureTaken(PlayButtonForBet(s_.betperline));
  Rest(s_);
}

}  // namespace varlo
