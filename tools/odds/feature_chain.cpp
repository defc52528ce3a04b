#include "tools/odds/feature_chain.h"

#include <algorithm>
#include <map>

#include "core/heart_feature.h"
#include "core/machine.h"
#include "core/null_cabinet.h"
#include "core/reel_view.h"
#include "tools/odds/player_run.h"
#include "tools/odds/work_pool.h"

namespace varlo::odds {

namespace {

// Yields the stops it is given, one draw each, for the reels the machine draws.
class ChosenStops final : public RandomSource {
 public:
  void Set(const std::vector<int16_t>& stops) {
    stops_.assign(stops.begin(), stops.end());
    next_ = 0;
  }
  double Uniform() override { return (stops_[next_++] - 0.5) / kStops; }

 private:
  std::vector<int16_t> stops_;
  size_t next_ = 0;
};

// Where one free spin from a state leads: the chance, and the win's sum and sum of squares over it.
struct Step {
  double chance = 0, win = 0, winSquare = 0;
};
using Steps = std::map<int, Step>;

// A stop of each reel that shows no Heart: it neither starts nor lengthens a feature.
int16_t StopWithoutHeart(int reel) {
  for (int stop = 1; stop <= kStops; ++stop)
    if (ViewAt(reel, stop).heartcell == 0) return static_cast<int16_t>(stop);
  return 1;
}

// Brings the machine, idle, into a running feature whose reels stand held at
// `held` (reels 1 and 2 always), as a player would: a spin of Hearts on reels
// 1 and 2 starts it, and a free spin of Hearts on the others holds them.
void EnterFeature(Machine& machine, ChosenStops& stops, const Stops& held) {
  std::vector<int16_t> trigger = {held[0], held[1]};
  std::vector<int16_t> more;
  for (int reel = 3; reel <= kReels; ++reel) {
    trigger.push_back(StopWithoutHeart(reel));
    const int16_t stop = held[static_cast<size_t>(reel - 1)];
    more.push_back(stop != 0 ? stop : StopWithoutHeart(reel));
  }
  stops.Set(trigger);
  machine.PressPlay(1);
  if (more != std::vector<int16_t>(trigger.begin() + 2, trigger.end())) {
    stops.Set(more);
    machine.Tick(Timer::Timerrespin);
  }
}

// Whether the machine plays free spins with exactly the reels of `held` held.
bool InFeature(const Machine& machine, const Stops& held) {
  if (machine.phase() != Phase::FreeSpins) return false;
  const MachineState& s = machine.state();
  for (int reel = 1; reel <= kReels; ++reel) {
    const int16_t stop = held[static_cast<size_t>(reel - 1)];
    if ((s.reelheld[reel] == 1) != (stop != 0) || (stop != 0 && s.reelstop[reel] != stop)) return false;
  }
  return true;
}

// Plays the feature out on spins without Hearts and takes its win: the machine is idle again.
void LeaveFeature(Machine& machine, ChosenStops& stops) {
  const MachineState& s = machine.state();
  if (machine.phase() == Phase::Idle) return;
  while (machine.phase() == Phase::FreeSpins) {
    std::vector<int16_t> plain;
    for (int reel = 1; reel <= kReels; ++reel)
      if (s.reelheld[reel] != 1) plain.push_back(StopWithoutHeart(reel));
    stops.Set(plain);
    machine.Tick(Timer::Timerrespin);
  }
  machine.TakeWin();
}

// Plays every draw of the unheld reels as one free spin of a running feature.
Steps PlayEveryDraw(const StopChoice& choice, int lines, int from) {
  NullCabinet face;
  ChosenStops stops;
  // The return cap would keep a trigger back; the feature's spins are what is measured here.
  Machine machine(face, stops, Regulation{.keepDraw = true, .returnCap = false});
  const MachineState& s = machine.state();
  MachineState player = s;
  player.bank = 1'000'000'000;
  machine.TakePlayer(player);
  machine.PressPayline(LineButton(lines));
  const Stops held = HeldStops(from);
  std::vector<int> drawn;
  uint64_t draws = 1;
  for (int reel = 1; reel <= kReels; ++reel)
    if (held[static_cast<size_t>(reel - 1)] == 0) {
      drawn.push_back(reel);
      draws *= choice[reel].size();
    }

  Steps steps;
  const double chance = 1.0 / static_cast<double>(draws);
  std::vector<int16_t> chosen;
  for (uint64_t draw = 0; draw < draws; ++draw) {
    chosen.clear();
    for (uint64_t rest = draw; int reel : drawn) {
      chosen.push_back(choice[reel][rest % choice[reel].size()]);
      rest /= choice[reel].size();
    }
    // A free spin plays the same from any point of a run with the same reels held:
    // the feature runs on from draw to draw until a spin holds more or ends it.
    if (!InFeature(machine, held)) {
      LeaveFeature(machine, stops);
      EnterFeature(machine, stops, held);
    }
    stops.Set(chosen);
    machine.Tick(Timer::Timerrespin);

    Stops next{};
    for (int reel = 1; reel <= kReels; ++reel)
      next[static_cast<size_t>(reel - 1)] = s.reelheld[reel] ? s.reelstop[reel] : int16_t{0};
    const double win = s.spinwin;
    Step& step = steps[HeldIndex(next)];
    step.chance += chance;
    step.win += chance * win;
    step.winSquare += chance * win * win;
  }
  return steps;
}

int HeldReelCount(int index) {
  int held = 0;
  for (const int16_t stop : HeldStops(index)) held += stop != 0;
  return held;
}

}  // namespace

std::vector<FeatureValue> FeatureValues(const StopChoice& choice, int lines, int threads) {
  // The states a feature can reach: reels 1 and 2 held on Hearts of the choice, the others held or not.
  std::vector<int> states;
  for (int index = 0; index < kHeldStates; ++index) {
    const Stops held = HeldStops(index);
    bool reachable = held[0] != 0 && held[1] != 0;
    for (int reel = 1; reel <= kReels && reachable; ++reel) {
      const int16_t stop = held[static_cast<size_t>(reel - 1)];
      const auto& allowed = choice[reel];
      reachable = stop == 0 || std::find(allowed.begin(), allowed.end(), stop) != allowed.end();
    }
    if (reachable) states.push_back(index);
  }

  std::vector<Steps> steps(states.size());
  RunJobs(states.size(), threads, [&](uint64_t job, int) { steps[job] = PlayEveryDraw(choice, lines, states[job]); });

  // Fuller states first: a retrigger only ever leads to a state that holds more reels.
  std::vector<size_t> order(states.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return HeldReelCount(states[a]) > HeldReelCount(states[b]); });

  constexpr int kRun = kFreeSpins - 1;
  std::vector<FeatureValue> fresh(kHeldStates);
  for (size_t i : order) {
    const int state = states[i];
    // Value with k spins left; a spin without a new Heart leaves k - 1, one with a new Heart a fresh run.
    FeatureValue left{};
    for (int k = 1; k <= kRun; ++k) {
      FeatureValue value{};
      for (const auto& [next, step] : steps[i]) {
        const FeatureValue after = next == state ? left : fresh[static_cast<size_t>(next)];
        value.mean += step.win + step.chance * after.mean;
        value.meanSquare += step.winSquare + 2 * step.win * after.mean + step.chance * after.meanSquare;
      }
      left = value;
    }
    fresh[static_cast<size_t>(state)] = left;
  }
  return fresh;
}

}  // namespace varlo::odds
