// A past game shown again on the cabinet: its reels, lines, free spins and
// gamble as they went, from its record alone. The machine's own state, its
// clocks and its random source are left as they are; the face is painted back
// at the end.
#include "core/machine.h"
#include "core/reel_view.h"
#include "core/show.h"

namespace varlo {

namespace {
constexpr int kLineTicks = 9;
constexpr int kLineTickMs = 150;
constexpr int kHeartFrames = 14;
constexpr int kHeartFrameMs = 60;
constexpr int kBetweenSpinsMs = 600;
constexpr int kAtTheEndMs = 1500;
}  // namespace

bool Machine::Recall(const GameRecord& game) {
  if (phase() != Phase::Idle || game.spins.empty()) return false;
  recalling_ = true;
  recallEnd_ = false;
  show_.RecallBegins(game.number);
  RecallGame(game);
  show_.RecallEnds();
  recalling_ = false;
  recallEnd_ = false;
  return true;
}

void Machine::EndRecall() {
  if (recalling_) recallEnd_ = true;
}

bool Machine::RecallGoesOn() {
  show_.EventPoint();
  return !recallEnd_;
}

void Machine::RecallGame(const GameRecord& game) {
  // Pauses in steps, each an event point at which a key or click may end the recall.
  auto wait = [this](int milliseconds) {
    for (int waited = 0; waited < milliseconds; waited += kLineTickMs) {
      show_.Pause(kLineTickMs);
      if (!RecallGoesOn()) return false;
    }
    return true;
  };
  const bool feature = game.featureSpins > 0;
  int64_t credit = game.creditBefore;
  int64_t featureTotal = 0;
  int freeSpinsLeft = 0;
  show_.LinesLit(game.lines);
  show_.Credit(credit);
  for (const SpinOutcome& spin : game.spins) {
    if (!RecallGoesOn()) return;
    show_.SpinCleared();
    if (!spin.free) {
      show_.Play(Sound::Click);
      show_.RoundBegins(true);
      credit -= game.bet;
      show_.Charged(credit, game.bet);
    } else {
      --freeSpinsLeft;
    }
    OneBased<int16_t, kReels> wildcells, heartcells;
    for (int reel = 1; reel <= kReels; ++reel) {
      const ReelView& view = ViewAt(reel, spin.stops[reel]);
      wildcells[reel] = view.wildcell;
      heartcells[reel] = view.heartcell;
    }
    // The free spins' music plays over the reels' clicks.
    show_.ReelsRun(spin.stops, s_.reelspeed, !spin.free);
    if (!RecallGoesOn()) return;
    for (int reel = 1; reel <= kReels; ++reel)
      if (wildcells[reel] > 0) show_.WildFrame(wildcells[reel], 1);

    if (feature) {
      featureTotal += spin.win;
      show_.WinCoins(featureTotal);
    } else {
      credit += spin.win;
      show_.Credit(credit);
      if (spin.win > 0)
        show_.Win(spin.win);
      else
        show_.NoWin();
    }
    // A spin of the feature, or the spin that starts it, has no win sound of its own.
    if (!feature)
      if (const auto sound = WinSound(spin.win)) show_.Play(*sound);
    if (spin.freeSpinsAwarded > 0) {
      freeSpinsLeft = spin.freeSpinsAwarded;
      if (!spin.free) show_.Play(Sound::FreeSpinMusic, true);
    }
    if (feature) {
      if (freeSpinsLeft > 0) {
        show_.FreeSpinsShown();
        show_.FreeSpinsLeft(freeSpinsLeft);
      }
    }
    // The Hearts that paid turn in their cells.
    if (spin.hearts > 0) {
      for (int frame = 1; frame <= kHeartFrames; ++frame) {
        for (int reel = 1; reel <= kReels; ++reel)
          if (heartcells[reel] > 0) show_.HeartFrame(heartcells[reel], frame);
        show_.Pause(kHeartFrameMs);
        if (!RecallGoesOn()) return;
      }
    }
    // Each paying line in turn, blinking against its marker.
    for (const LineWin& line : spin.lines) {
      for (int tick = 1; tick <= kLineTicks; ++tick) {
        show_.WinLineFrame(line.line, line.count, wildcells, tick % 2 == 1 && tick < kLineTicks);
        show_.Pause(kLineTickMs);
        if (!RecallGoesOn()) return;
      }
    }
    if (!wait(kBetweenSpinsMs)) return;
  }

  if (feature) {
    show_.FreeSpinsCompleted(featureTotal);
    if (!wait(kBetweenSpinsMs)) return;
    show_.Play(Sound::WinTaken);
    credit += featureTotal;
    show_.Credit(credit);
    show_.FeatureTaken(0);
  }

  if (game.gambleEnd != GambleEnd::NotPlayed) {
    if (!wait(kBetweenSpinsMs)) return;
    int32_t atrisk = game.gambleStake;
    show_.GambleOpening();
    credit -= atrisk;
    show_.GambleOpened(atrisk, true, true);
    show_.Credit(credit);
    int count = 0;
    for (const GambleStep& step : game.gamble) {
      if (!wait(kBetweenSpinsMs)) return;
      show_.CardTurned(atrisk, ++count, step.card);
      if (step.right) {
        atrisk = step.stakeAfter;
        show_.GuessWon(step.guess, atrisk, true, true);
      } else {
        show_.GuessLost(step.guess);
      }
    }
    if (game.gambleEnd == GambleEnd::Taken) {
      if (!wait(kBetweenSpinsMs)) return;
      show_.WinTaken();
      show_.StakeReturned();
      show_.GambleClosed(static_cast<int32_t>(game.GambleTaken()));
    } else {
      show_.GambleClosed(std::nullopt);
    }
  }
  show_.Credit(game.creditAfter);
  wait(kAtTheEndMs);
}

}  // namespace varlo
