#include "tools/odds/feature_chain.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <optional>
#include <stdexcept>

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

// The reels a state draws, and how many draws they have.
struct Draws {
  std::vector<int> reels;
  uint64_t count = 1;
};

Draws DrawsOf(const StopChoice& choice, int from) {
  const Stops held = HeldStops(from);
  Draws draws;
  for (int reel = 1; reel <= kReels; ++reel)
    if (held[static_cast<size_t>(reel - 1)] == 0) {
      draws.reels.push_back(reel);
      draws.count *= choice[reel].size();
    }
  return draws;
}

// Where each free spin of a state's draws led and what it won at each line count.
struct DrawResults {
  std::vector<int16_t> next;  // by draw
  std::vector<int32_t> win;   // by draw, then line count
};

// The draws of one held state, handed out one by one to whichever worker's machine stands in it.
struct StateDraws {
  Stops held{};
  Draws draws;
  DrawResults results;
  std::atomic<uint64_t> handedOut{0};

  // The next draw to play; draws.count or more when all are taken.
  uint64_t Take() { return handedOut.fetch_add(1, std::memory_order_relaxed); }
};

// One worker's machine, playing draws of the states as one free spin each of a
// running feature, at the most lines asked for. The machine reads every line on
// its own, so the win at fewer lines is the pays of those lines and the Hearts'
// pay for their bet.
class DrawPlayer {
 public:
  DrawPlayer(const StopChoice& choice, const std::vector<int>& lineCounts, std::vector<StateDraws>& states,
             const std::vector<int>& slotOf)
      : choice_(choice), lineCounts_(lineCounts), states_(states), slotOf_(slotOf) {
    MachineState player = machine_.state();
    player.bank = 1'000'000'000;
    machine_.TakePlayer(player);
    machine_.PressPayline(LineButton(*std::max_element(lineCounts.begin(), lineCounts.end())));
  }

  // Plays at most `most` of the draws still to play of states_[slot].
  void Play(size_t slot, uint64_t most) {
    StateDraws& mine = states_[slot];
    for (uint64_t played = 0; played < most; ++played) {
      const uint64_t draw = mine.Take();
      if (draw >= mine.draws.count) break;
      // A free spin plays the same from any point of a run with the same reels held:
      // the feature runs on from draw to draw until a spin holds more or ends it.
      if (!InFeature(machine_, mine.held)) {
        PlayOutRun();
        if (!InFeature(machine_, mine.held)) {
          LeaveFeature(machine_, stops_);
          EnterFeature(machine_, stops_, mine.held);
        }
      }
      PlayDraw(mine, draw);
    }
    PlayOutRun();
  }

  // Whether every spin's win was its lines' and its Hearts' pays.
  bool split() const { return split_; }

 private:
  // A spin that held more reels leaves the feature running in a fuller state: the
  // spins it has left play that state's draws, as long as some are still to play.
  void PlayOutRun() {
    const MachineState& s = machine_.state();
    while (machine_.phase() == Phase::FreeSpins) {
      Stops held{};
      for (int reel = 1; reel <= kReels; ++reel)
        held[static_cast<size_t>(reel - 1)] = s.reelheld[reel] == 1 ? s.reelstop[reel] : int16_t{0};
      const int slot = slotOf_[static_cast<size_t>(HeldIndex(held))];
      if (slot < 0) return;
      StateDraws& there = states_[static_cast<size_t>(slot)];
      const uint64_t draw = there.Take();
      if (draw >= there.draws.count) return;
      PlayDraw(there, draw);
    }
  }

  void PlayDraw(StateDraws& state, uint64_t draw) {
    const MachineState& s = machine_.state();
    chosen_.clear();
    for (uint64_t rest = draw; int reel : state.draws.reels) {
      chosen_.push_back(choice_[reel][rest % choice_[reel].size()]);
      rest /= choice_[reel].size();
    }
    stops_.Set(chosen_);
    machine_.Tick(Timer::Timerrespin);

    Stops next{};
    for (int reel = 1; reel <= kReels; ++reel)
      next[static_cast<size_t>(reel - 1)] = s.reelheld[reel] ? s.reelstop[reel] : int16_t{0};
    state.results.next[draw] = static_cast<int16_t>(HeldIndex(next));

    const SpinOutcome& outcome = machine_.outcome();
    const int32_t bet = s.TotalBet();
    int32_t lines = 0;
    for (const LineWin& line : outcome.lines) lines += line.coins;
    if (lines + outcome.heartPay != s.spinwin || outcome.heartPay % bet != 0) split_ = false;
    const size_t counts = lineCounts_.size();
    int32_t* win = &state.results.win[draw * counts];
    for (size_t c = 0; c < counts; ++c) {
      win[c] = outcome.heartPay / bet * lineCounts_[c];
      for (const LineWin& line : outcome.lines)
        if (line.line <= lineCounts_[c]) win[c] += line.coins;
    }
  }

  const StopChoice& choice_;
  const std::vector<int>& lineCounts_;
  std::vector<StateDraws>& states_;
  const std::vector<int>& slotOf_;
  NullCabinet face_;
  ChosenStops stops_;
  // The return cap would keep a trigger back; the feature's spins are what is measured here.
  Machine machine_{face_, stops_, Regulation{.keepDraw = true, .returnCap = false}};
  std::vector<int16_t> chosen_;
  bool split_ = true;
};

// Adds up a state's draws, in draw order, by the state each leads to. `by`
// holds a step for every state and is left as it was found: all zero.
Steps StepsOf(const DrawResults& results, size_t count, size_t counts, std::vector<Step>& by) {
  const size_t draws = results.next.size();
  const double chance = 1.0 / static_cast<double>(draws);
  for (size_t draw = 0; draw < draws; ++draw) {
    const double win = results.win[draw * counts + count];
    Step& step = by[static_cast<size_t>(results.next[draw])];
    step.chance += chance;
    step.win += chance * win;
    step.winSquare += chance * win * win;
  }
  Steps steps;
  for (int16_t next : results.next) {
    Step& step = by[static_cast<size_t>(next)];
    if (step.chance == 0) continue;
    steps.emplace(next, step);
    step = {};
  }
  return steps;
}

int HeldReelCount(int index) {
  int held = 0;
  for (const int16_t stop : HeldStops(index)) held += stop != 0;
  return held;
}

}  // namespace

std::vector<std::vector<FeatureValue>> FeatureValues(const StopChoice& choice, const std::vector<int>& lineCounts,
                                                     int threads) {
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
  const size_t counts = lineCounts.size();
  if (counts == 0) return {};

  std::vector<StateDraws> draws(states.size());
  std::vector<int> slotOf(kHeldStates, -1);
  for (size_t i = 0; i < states.size(); ++i) {
    StateDraws& state = draws[i];
    state.held = HeldStops(states[i]);
    state.draws = DrawsOf(choice, states[i]);
    state.results.next.resize(state.draws.count);
    state.results.win.resize(state.draws.count * counts);
    slotOf[static_cast<size_t>(states[i])] = static_cast<int>(i);
  }
  // A state's draws are played in pieces, so that the few states that draw
  // three reels share out among the workers like the many that draw fewer.
  // Those come first: their spins that hold more play the fuller states' draws.
  constexpr uint64_t kPiece = 1024;
  std::vector<size_t> pieces;
  for (size_t i = 0; i < states.size(); ++i)
    for (uint64_t first = 0; first < draws[i].draws.count; first += kPiece) pieces.push_back(i);
  std::vector<std::optional<DrawPlayer>> players(static_cast<size_t>(std::max(1, threads)));
  RunJobs(pieces.size(), threads, [&](uint64_t job, int worker) {
    std::optional<DrawPlayer>& player = players[static_cast<size_t>(worker)];
    if (!player) player.emplace(choice, lineCounts, draws, slotOf);
    player->Play(pieces[job], kPiece);
  });
  for (const auto& player : players)
    if (player && !player->split()) throw std::logic_error("a free spin's win is not its lines' and its Hearts' pays");

  // Fuller states first: a retrigger only ever leads to a state that holds more reels.
  std::vector<size_t> order(states.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return HeldReelCount(states[a]) > HeldReelCount(states[b]); });

  std::vector<std::vector<FeatureValue>> values(counts);
  RunJobs(counts, threads, [&](uint64_t count, int) {
    constexpr int kRun = kFreeSpins - 1;
    std::vector<FeatureValue> fresh(kHeldStates);
    std::vector<Step> by(kHeldStates);
    for (size_t i : order) {
      const int state = states[i];
      const Steps steps = StepsOf(draws[i].results, count, counts, by);
      // Value with k spins left; a spin without a new Heart leaves k - 1, one with a new Heart a fresh run.
      FeatureValue left{};
      for (int k = 1; k <= kRun; ++k) {
        FeatureValue value{};
        for (const auto& [next, step] : steps) {
          const FeatureValue after = next == state ? left : fresh[static_cast<size_t>(next)];
          value.mean += step.win + step.chance * after.mean;
          value.meanSquare += step.winSquare + 2 * step.win * after.mean + step.chance * after.meanSquare;
        }
        left = value;
      }
      fresh[static_cast<size_t>(state)] = left;
    }
    values[count] = std::move(fresh);
  });
  return values;
}

}  // namespace varlo::odds
