// The real game on its real window and sound player, for the benchmarks that measure what the
// game costs the machine it runs on. Needs a QApplication and an X display.
#pragma once

#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include "core/random_source.h"
#include "display/display_mode.h"
#include "presentation/audio_sound_player.h"
#include "shell/game.h"
#include "tests/support/memory_player_store.h"

namespace varlo::bench {

// The event loop as the game runs it. QTest::qWait would wake up every 10 ms by itself.
inline void RunEventLoop(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

class RunningGame {
 public:
  RunningGame() : game_({random_, sounds_, display_, store_}) {
    game_.StartUp();
    exposed_ = QTest::qWaitForWindowExposed(&game_.window());
    game_.machine().QuickCredit();
    game_.machine().SetReelSpeed(1);
  }
  bool exposed() const { return exposed_; }
  // The win's sound (the longest plays for 22 seconds) is over and the sound player stands idle too.
  void WaitForSilence() {
    for (int waited = 0; sounds_.IsPlaying() && waited < 30000; waited += 100) RunEventLoop(100);
    RunEventLoop(500);
  }
  // The sound thread has read the sounds and found the output.
  bool WaitForSounds() {
    for (int waited = 0; !sounds_.Ready() && waited < 10000; waited += 50) RunEventLoop(50);
    return sounds_.Ready();
  }
  const MachineState& state() const { return game_.machine().state(); }
  Machine& machine() { return game_.machine(); }
  bool WinLinesBlinking() { return game_.face().TimerOf(Timer::Timer1)->isActive(); }

  // One paid spin of one coin on nine lines; a feature it starts plays out and its win is taken.
  void Spin() {
    game_.machine().PressPlay(1);
    while (game_.machine().phase() == Phase::FreeSpins) QTest::qWait(20);
    if (game_.machine().phase() == Phase::FeatureWon) game_.machine().TakeWin();
  }
  // Spins until the last spin paid a line and its lines blink; false if none does in 200 spins.
  bool SpinToAWin() {
    for (int spin = 0; spin < 200; ++spin) {
      Spin();
      if (state().spinwin > 0 && WinLinesBlinking() && game_.machine().phase() == Phase::Idle) return true;
    }
    return false;
  }
  // Spins until the last spin left no clock of the machine running: no win, no Wild on show.
  bool SpinToAStill() {
    for (int spin = 0; spin < 200; ++spin) {
      Spin();
      bool ticking = false;
      for (int timer = 0; timer < kTimerCount; ++timer)
        ticking = ticking || game_.face().TimerOf(static_cast<Timer>(timer))->isActive();
      if (!ticking && game_.machine().phase() == Phase::Idle) return true;
    }
    return false;
  }

 private:
  SeededRandom random_{11};
  AudioSoundPlayer sounds_;
  FixedDisplayMode display_;
  testing::MemoryPlayerStore store_;
  Game game_;
  bool exposed_ = false;
};

}  // namespace varlo::bench
