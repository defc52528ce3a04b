// The soak's player: its choices by the machine's phase, the hurried presses,
// and the checks after each action.
#include "tests/soak/soak_player.h"

#include <memory>
#include <sstream>

namespace varlo::testing {

namespace {
constexpr const char* kActionNames[kActionCount] = {
    "CoinIn", "QuickCredit", "Collect", "PressPayline", "PressPlay", "PressKey(space)", "PressKey(other)", "TakeWin",
    "Enter", "GuessRed", "GuessBlack", "GuessSuit", "Take", "Tick(Timerwincounter)", "Tick(Timerrespin)",
    "Tick(Timer1)", "Tick(Timer2)", "Tick(Timer4)", "OpenMenuWindow", "CloseMenuWindow", "Recall"};
constexpr const char* kPhaseNames[] = {"Idle", "Round", "FreeSpins", "FeatureWon", "Gambling", "Guessing", "Recall", "Menu"};

bool IsGuess(Action action) { return action == Action::Red || action == Action::Black || action == Action::Suit; }

// The player cashes out long before a meter could come near its limit, and
// takes a gamble's stake before it could.
constexpr int32_t kCashOut = 200'000;
constexpr int32_t kLargestStake = 100'000;
}  // namespace

const char* ActionName(Action action) { return kActionNames[static_cast<int>(action)]; }

// What a refused action must leave as it was.
struct SoakPlayer::Snapshot {
  explicit Snapshot(const MachineState& s)
      : bank(s.bank), amountinvested(s.amountinvested), wager(s.wager), total(s.total), games(s.games),
        featuretotal(s.featuretotal), featurewin(s.featurewin), atrisk(s.atrisk), lines(s.lines),
        betperline(s.betperline), freespins(s.freespins), freespinsplayed(s.freespinsplayed),
        gambling(s.gambling), gambleoffer(s.gambleoffer), reelheld(s.reelheld), reelstop(s.reelstop) {}
  bool operator==(const Snapshot&) const = default;

  int32_t bank, amountinvested, wager, total, games, featuretotal, featurewin, atrisk;
  int16_t lines, betperline, freespins, freespinsplayed;
  bool gambling, gambleoffer;
  OneBased<int16_t, kReels> reelheld, reelstop;
};

SoakPlayer::SoakPlayer(bool shows, uint64_t seed)
    : face_(shows), random_(seed), choice_(seed ^ 0x9e3779b97f4a7c15ULL), machine_(face_, random_),
      s_(MachineDoor::State(machine_)) {
  machine_.StartUp();
  machine_.KeepWith(this);
  machine_.Listen(&games_);
  s_.winroll = 1;
  face_.onEvents = [this] { AtEventPoint(); };
}

std::string SoakPlayer::Play(int32_t spins) {
  while (s_.games < spins && fault_.empty()) Step();
  return fault_;
}

void SoakPlayer::Step() {
  switch (machine_.phase()) {
    case Phase::Idle: return IdleStep();
    case Phase::FreeSpins:
    case Phase::FeatureWon: return FeatureStep();
    case Phase::Gambling: return GambleStep();
    case Phase::Guessing: return Fault("a guess still playing out between actions");
    case Phase::Recall: return Fault("a recall still showing between actions");
    case Phase::Round: return Fault("a round still running between actions");
    case Phase::Menu: return MenuStep();
  }
}

void SoakPlayer::IdleStep() {
  // The clocks of the last win's display run on between the player's actions.
  if (face_.TimerOn(Timer::Timerwincounter) && Chance(0.5)) return Run(Action::WinCounter);
  if (face_.TimerOn(Timer::Timer1) && Chance(0.1)) return Run(Action::WinLines);
  if (face_.TimerOn(Timer::Timer4) && Chance(0.05)) return Run(Action::WildFrames);
  if (s_.gambleoffer) {
    const double r = choice_.Uniform();
    if (r < 0.35) return Run(Action::Enter);
    if (r < 0.38) return Run(Action::Collect);
    if (r < 0.41) return Run(Action::QuickCredit);
  }
  if (s_.bank < 90 && Chance(0.9)) return Run(Chance(0.7) ? Action::QuickCredit : Action::CoinIn);
  if (s_.bank > kCashOut && Chance(0.3)) return Run(Action::Collect);
  const double r = choice_.Uniform();
  if (r < 0.04) return Run(Action::Payline, Pick(5));
  if (r < 0.05) return machine_.KeysOn() ? Run(Action::OtherKey) : void();
  if (r < 0.07) return Hurry();
  if (r < 0.08) return Run(Action::Collect);
  if (r < 0.10) return Run(Action::QuickCredit);
  if (r < 0.12) return Run(Action::CoinIn);
  if (r < 0.125) return Run(Action::OpenWindow, Pick(3));
  if (r < 0.128) return Run(Action::Recall);
  if (machine_.KeysOn() && s_.betperline != 0 && Chance(0.5)) return Run(Action::Space);
  const int current = PlayButtonForBet(s_.betperline);
  Run(Action::Play, current != 0 && Chance(0.8) ? current : Pick(5));
}

void SoakPlayer::FeatureStep() {
  if (Chance(0.05)) return Hurry();
  // A window opened as the feature began holds its clock until it closes.
  if (s_.menuwindows > 0 && Chance(0.3)) return Run(Action::CloseWindow);
  if (face_.TimerOn(Timer::Timer2) && Chance(0.05)) return Run(Action::HeartFrames);
  if (face_.TimerOn(Timer::Timerwincounter) && (machine_.phase() == Phase::FreeSpins || Chance(0.7)))
    return Run(Action::WinCounter);
  if (machine_.phase() == Phase::FeatureWon) return Run(Action::TakeWin);
  if (face_.TimerOn(Timer::Timerrespin)) return Run(Action::Respin);
  Fault("free spins left with no clock running to play them");
}

void SoakPlayer::GambleStep() {
  if (Chance(0.05)) return Hurry();
  if (s_.atrisk > kLargestStake || Chance(0.3)) return Run(Action::Take);
  if (Chance(0.7)) return Run(Chance(0.5) ? Action::Red : Action::Black);
  Run(Action::Suit, Pick(4));
}

// A menu window is open: the player presses what the machine must refuse, the
// clocks of the last win run on, and sooner or later the window is closed.
void SoakPlayer::MenuStep() {
  if (Chance(0.3)) return Run(Action::CloseWindow);
  if (face_.TimerOn(Timer::Timerwincounter) && Chance(0.5)) return Run(Action::WinCounter);
  if (Chance(0.5)) return Run(Action::Space);
  if (Chance(0.2)) return Run(Action::OpenWindow, Pick(3));
  Hurry();
}

void SoakPlayer::Hurry() {
  static constexpr Action kPresses[] = {Action::CoinIn, Action::QuickCredit, Action::Collect, Action::Payline,
                                        Action::Play,   Action::Space,       Action::TakeWin, Action::Enter,
                                        Action::Red,    Action::Suit,        Action::Take,    Action::Recall};
  const Action press = kPresses[Pick(std::size(kPresses)) - 1];
  // Keys reach the machine only while the window's key table is on.
  if (press == Action::Space && !machine_.KeysOn()) return;
  Run(press, Pick(press == Action::Suit ? 4 : 5));
}

void SoakPlayer::AtEventPoint() {
  if (depth_ != 1 || !fault_.empty()) return;
  ++counts_.eventPoints;
  Observe();
  const int64_t gap = law_.Gap(s_);
  if (gap != 0 && gap != -int64_t{s_.spinwin})
    return Fault("meters' law broken at an event point: gap " + std::to_string(gap));
  const int64_t owed = books_.Gap(s_, law_.stake());
  if (owed != 0 && owed != s_.spinwin) return Fault("books out of balance at an event point: " + std::to_string(owed));
  if (const std::string broken = BrokenInvariant(s_, machine_.phase(), false); !broken.empty())
    return Fault(broken + " at an event point");
  if (!Chance(0.1)) return;
  ++counts_.eventActions;
  const double r = choice_.Uniform();
  if (r < 0.2) return Run(Action::Collect);
  if (r < 0.35) return Run(Action::QuickCredit);
  if (r < 0.45 && face_.TimerOn(Timer::Timerwincounter)) return Run(Action::WinCounter);
  if (r < 0.5 && face_.TimerOn(Timer::Timerrespin)) return Run(Action::Respin);
  if (r < 0.65) return machine_.KeysOn() ? Run(Action::Space) : void();
  if (r < 0.7) return Run(Action::OpenWindow, Pick(3));
  Hurry();
}

void SoakPlayer::Run(Action action, int k) {
  Observe();
  const Phase before = machine_.phase();
  const bool allowed = Allowed(action, k, before);
  const Snapshot snap(s_);
  // A recall shows a past game and moves nothing: not the state, not the source's next draw.
  std::unique_ptr<const MachineState> stateBefore;
  SeededRandom sourceBefore = random_;
  if (action == Action::Recall) stateBefore = std::make_unique<const MachineState>(s_);
  const int64_t gapBefore = law_.Gap(s_);
  const int32_t bankBefore = s_.bank;
  trail_[static_cast<size_t>(trailAt_++ % std::ssize(trail_))] = {action, k, before, depth_};
  if (depth_ == 0) running_ = action;
  ++depth_;
  Do(action, k);
  --depth_;
  if (stateBefore) {
    SeededRandom sourceNow = random_;
    if (!(s_ == *stateBefore)) return Fault("a recall moved the machine's state");
    if (sourceBefore.Next() != sourceNow.Next()) return Fault("a recall drew from the random source");
    if (depth_ == 0 && machine_.phase() == Phase::Recall) return Fault("a recall still showing after its command");
  }
  // Money crosses the machine's edge only here, and the player sees how much.
  if (action == Action::CoinIn || action == Action::QuickCredit) books_.in += int64_t{s_.bank} - bankBefore;
  // Collect hands the player coins, never takes any: a debt it wiped would be no coins at all.
  if (action == Action::Collect) books_.out += std::max<int64_t>(0, int64_t{bankBefore} - s_.bank);
  if (open_ && !s_.gambling) {
    open_ = false;
    if (action == Action::Take)
      law_.Taken();
    else if (IsGuess(action))
      law_.Lost(), ++counts_.gamblesLost;
    else
      return Fault(std::string("the gamble closed by ") + kActionNames[static_cast<int>(action)]);
  }
  Observe();
  Check(before, allowed, snap, gapBefore, depth_ == 0);
}

void SoakPlayer::Do(Action action, int k) {
  ++counts_.byAction[static_cast<size_t>(action)];
  switch (action) {
    case Action::CoinIn: return machine_.CoinIn();
    case Action::QuickCredit: return machine_.QuickCredit();
    case Action::Collect: return machine_.Collect();
    case Action::Payline: return machine_.PressPayline(k);
    case Action::Play: return machine_.PressPlay(k);
    case Action::Space: machine_.PressKey(true); return;
    case Action::OtherKey: machine_.PressKey(false); return;
    case Action::TakeWin:
      if (machine_.phase() == Phase::FeatureWon) ++counts_.features;
      return machine_.TakeWin();
    case Action::Enter: return machine_.EnterGamble();
    case Action::Red: return machine_.Guess(GambleGuess::Red);
    case Action::Black: return machine_.Guess(GambleGuess::Black);
    case Action::Suit: return machine_.Guess(SuitGuess(k));
    case Action::Take: return machine_.TakeGamble();
    case Action::WinCounter: return machine_.Tick(Timer::Timerwincounter);
    case Action::Respin: return machine_.Tick(Timer::Timerrespin);
    case Action::WinLines: return machine_.Tick(Timer::Timer1);
    case Action::HeartFrames: return machine_.Tick(Timer::Timer2);
    case Action::WildFrames: return machine_.Tick(Timer::Timer4);
    case Action::OpenWindow: {
      static constexpr MenuWindow kWindows[] = {MenuWindow::Options, MenuWindow::Paytable, MenuWindow::About};
      machine_.OpenMenuWindow(kWindows[k - 1]);
      return;
    }
    case Action::CloseWindow: return machine_.CloseMenuWindow();
    case Action::Recall:
      if (games_.last) {
        if (machine_.Recall(*games_.last)) ++counts_.recalls;
      }
      return;
  }
}

// Whether the machine's rules let the action run now; when not, it must change nothing.
bool SoakPlayer::Allowed(Action action, int k, Phase phase) const {
  switch (action) {
    case Action::OpenWindow:
      // Options only between rounds; paytable and about also inside a paid round; none over another.
      if (s_.freespins > 0 || s_.gambling || s_.menuwindows > 0) return false;
      return k == 1 ? phase == Phase::Idle : phase == Phase::Idle || phase == Phase::Round;
    case Action::CoinIn:
    case Action::Payline:
    case Action::Play:
    case Action::Space:
      return phase == Phase::Idle;
    case Action::QuickCredit:
    case Action::Collect:
      // Credit in and out from the menu, also at a round's event points; never while the feature holds money.
      return phase == Phase::Idle || (phase == Phase::Round && s_.freespins == 0);
    case Action::TakeWin: return phase == Phase::FeatureWon;
    case Action::Recall: return phase == Phase::Idle && games_.last.has_value();
    case Action::Enter: return phase == Phase::Idle && s_.gambleoffer;
    case Action::Red:
    case Action::Black:
    case Action::Suit:
    case Action::Take:
      // A guess runs to its end, its losing pause included, before the panel takes another click.
      return phase == Phase::Gambling && !(depth_ > 0 && IsGuess(running_));
    default: return true;
  }
}

void SoakPlayer::Observe() {
  if (s_.gambling && !open_) {
    open_ = true;
    law_.Entered(s_);
    ++counts_.gambles;
  }
}

// GCC 12 takes the snapshot's reel arrays, built from the state just above, for unset
// when it inlines their comparison into this function.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
void SoakPlayer::Check(Phase before, bool allowed, const Snapshot& snap, int64_t gapBefore,
                       bool complete) {
  ++counts_.actions;
  if (!allowed) {
    ++counts_.refused;
    if (!(Snapshot(s_) == snap)) return Fault("not refused in phase " + std::string(kPhaseNames[static_cast<int>(before)]));
  }
  const int64_t gap = law_.Gap(s_);
  if (complete ? gap != 0 : gap != gapBefore) return Fault("meters' law broken: gap " + std::to_string(gap));
  if (const int64_t owed = books_.Gap(s_, law_.stake()); complete && owed != 0)
    return Fault("books out of balance: in " + std::to_string(books_.in) + " out " + std::to_string(books_.out) +
                 ", gap " + std::to_string(owed));
  if (const std::string broken = BrokenInvariant(s_, machine_.phase(), complete); !broken.empty()) return Fault(broken);
  if (complete) CheckKept();
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// The record kept at the last rest is what a game killed now would come back with: with
// nothing in play it is the machine's own, and it always balances the books, the stake at
// risk in the gamble going home with the player. Inside the feature it is the record from
// before the round, whose bet is still in play.
void SoakPlayer::CheckKept() {
  if (!kept_) return;
  const Phase now = machine_.phase();
  const bool settled = now == Phase::Idle || now == Phase::Menu;
  if (settled && (kept_->bank != s_.bank || kept_->wager != s_.wager || kept_->total != s_.total ||
                  kept_->games != s_.games || kept_->amountinvested != s_.amountinvested))
    return Fault("the record kept at rest is not the machine's: kept bank " + std::to_string(kept_->bank) +
                 " wager " + std::to_string(kept_->wager) + " total " + std::to_string(kept_->total));
  const int64_t kept = int64_t{kept_->wager} - kept_->total + kept_->bank;
  if ((settled || now == Phase::Gambling) && books_.in - books_.out != kept)
    return Fault("the record kept at rest is out of the books by " + std::to_string(books_.in - books_.out - kept));
}

void SoakPlayer::Rested(const MachineState& kept) {
  ++counts_.rests;
  kept_ = kept;
}

void SoakPlayer::Fault(const std::string& what) {
  if (!fault_.empty()) return;
  std::ostringstream report;
  report << what << "\n  after " << counts_.actions << " actions, " << s_.games << " paid spins; bank " << s_.bank
         << " amountinvested " << s_.amountinvested << " wager " << s_.wager << " total " << s_.total
         << " featuretotal " << s_.featuretotal << " spinwin " << s_.spinwin << " atrisk " << s_.atrisk
         << " stake " << law_.stake() << " lost " << law_.lost() << " freespins " << s_.freespins << "/"
         << s_.freespinsplayed << " phase " << kPhaseNames[static_cast<int>(machine_.phase())] << "\n  last actions:";
  for (int64_t i = std::max<int64_t>(0, trailAt_ - std::ssize(trail_)); i < trailAt_; ++i) {
    const Taken& t = trail_[static_cast<size_t>(i % std::ssize(trail_))];
    report << "\n    " << std::string(static_cast<size_t>(t.depth) * 2, ' ') << kActionNames[static_cast<int>(t.action)]
           << "(" << t.k << ") in " << kPhaseNames[static_cast<int>(t.phase)];
  }
  fault_ = report.str();
}

}  // namespace varlo::testing
