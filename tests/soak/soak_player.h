// A seeded random player for long runs through the real rules: it does what
// the window offers (lines, bets, coins, quick credit, collect, the space bar,
// the feature's clocks, take win, the double-up) and, at the moments a hurried
// player would, presses what the machine must refuse, also at the event points
// inside a round. Every action is checked against the meters' law and the
// state's invariants; the first fault stops the run.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/machine.h"
#include "tests/soak/meters_law.h"
#include "tests/soak/soak_face.h"
#include "tests/support/machine_door.h"

namespace varlo::testing {

enum class Action : uint8_t {
  CoinIn, QuickCredit, Collect, Payline, Play, Space, OtherKey, TakeWin,
  Enter, Red, Black, Suit, Take, WinCounter, Respin, WinLines, HeartFrames, WildFrames,
  OpenWindow, CloseWindow, Recall,
};
inline constexpr int kActionCount = 21;
const char* ActionName(Action action);

struct SoakCounts {
  int64_t actions = 0;         // actions taken and checked, those at event points included
  int64_t eventActions = 0;    // of which taken at an event point inside another action
  int64_t eventPoints = 0;     // event points reached, each checked
  int64_t refused = 0;         // actions the phase forbade, checked to change nothing
  int64_t features = 0;        // feature wins taken
  int64_t gambles = 0;         // gambles entered
  int64_t gamblesLost = 0;
  int64_t rests = 0;           // records kept as the machine came to rest
  int64_t recalls = 0;         // past games shown again
  std::array<int64_t, kActionCount> byAction{};
};

class SoakPlayer final : private RestListener {
 public:
  // `shows`: whether the face takes a window's display steps; `seed` sets the
  // machine's chance and the player's choices.
  SoakPlayer(bool shows, uint64_t seed);

  // Plays until `spins` paid spins have stood. Returns the first fault found, or empty.
  std::string Play(int32_t spins);

  const SoakCounts& counts() const { return counts_; }
  const MachineState& state() const { return s_; }
  const MetersLaw& law() const { return law_; }
  const Books& books() const { return books_; }

 private:
  struct Snapshot;

  void Step();
  void IdleStep();
  void FeatureStep();
  void GambleStep();
  void MenuStep();
  void Hurry();
  void AtEventPoint();
  void Run(Action action, int k = 1);
  void Do(Action action, int k);
  bool Allowed(Action action, int k, Phase phase) const;
  void Observe();
  void Check(Phase before, bool allowed, const Snapshot& snap, int64_t gapBefore, bool complete);
  void Fault(const std::string& what);
  void CheckKept();
  void Rested(const MachineState& kept) override;

  bool Chance(double p) { return choice_.Uniform() < p; }
  int Pick(int n) { return choice_.Draw(n); }

  // The last game recorded, for a recall.
  struct LastGame final : GameListener {
    void GameRecorded(const GameRecord& game) override { last = game; }
    std::optional<GameRecord> last;
  };

  SoakFace face_;
  LastGame games_;
  SeededRandom random_;
  SeededRandom choice_;
  Machine machine_;
  MachineState& s_;
  MetersLaw law_;
  Books books_;
  std::optional<MachineState> kept_;
  SoakCounts counts_;
  bool open_ = false;  // the gamble is open, as far as the law has been told
  int depth_ = 0;      // actions running now, nested at event points
  Action running_ = Action::CoinIn;  // the action between whose steps the event points come
  // The last actions, for the fault's report.
  struct Taken {
    Action action;
    int k;
    Phase phase;
    int depth;
  };
  std::array<Taken, 16> trail_{};
  int64_t trailAt_ = 0;
  std::string fault_;
};

}  // namespace varlo::testing
