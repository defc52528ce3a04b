// The real game under load: hundreds of paid spins through the real window and
// its face at reel speed 1, played with the space bar and the mouse, with wins,
// features and gambles, while the process's resident memory is read every 50
// spins. Pauses pass at once and the clocks tick every millisecond, so the run
// takes seconds, not hours; everything else is the game as it ships.
// VARLO_LOAD_SPINS sets the spins after the warm-up (500 by default).
#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <fstream>
#include <memory>
#include <vector>

#include <unistd.h>

#include "presentation/main_window.h"
#include "presentation/widget_face.h"
#include "shell/game.h"
#include "tests/soak/meters_law.h"
#include "tests/support/machine_door.h"
#include "tests/support/memory_player_store.h"

namespace varlo::testing {
// Named, not anonymous: the test object below, which every file may name, holds them.
namespace window_load {

constexpr int kWarmUp = 50;
constexpr int kEvery = 50;
// What the resident memory may grow by after the warm-up: fonts, pictures and
// the window system's caches settle in the first spins; a leak of a few hundred
// bytes a spin would not.
constexpr double kAllowedGrowthMb = 8.0;

double ResidentMb() {
  std::ifstream statm("/proc/self/statm");
  long size = 0;
  long resident = 0;
  statm >> size >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The real face, its pauses passed at once: the frames are still drawn.
class QuickFace final : public WidgetFace {
 public:
  using WidgetFace::WidgetFace;
  void Sleep(int) override {}
};

class NoDisplayMode final : public DisplayMode {
 public:
  void SetDisplayMode(int, int) override {}
  void FitDisplayMode(int, int) override {}
  void RestoreDisplayMode() override {}
};

}  // namespace window_load

using namespace window_load;

class WindowLoadTest : public QObject {
  Q_OBJECT

 private slots:
  void manySpinsKeepTheMetersAndTheMemory();

 private:
  void Click(Control control) { QTest::mouseClick(game_->window().Find(control), Qt::LeftButton); }
  void Menu(Widget entry) { game_->window().MenuEntry(entry)->trigger(); }
  bool Chance(double p) { return choice_.Uniform() < p; }
  void IdleAction();
  void GambleAction();
  void FeatureAction();

  SeededRandom random_{20240611};
  SeededRandom choice_{77};
  SilentSoundPlayer sounds_;
  NoDisplayMode display_;
  MemoryPlayerStore store_;
  std::unique_ptr<Game> game_;
  MetersLaw law_;
  int keys_ = 0, clicks_ = 0, gambles_ = 0, gamblesLost_ = 0, features_ = 0, wins_ = 0;
};

void WindowLoadTest::IdleAction() {
  MachineState& s = MachineDoor::State(game_->machine());
  if (s.gambleoffer && Chance(0.4)) {
    Click({Widget::doublebutton});
    QVERIFY(s.gambling);
    law_.Entered(s);
    ++gambles_;
    return;
  }
  if (s.bank < 90) return Menu(Widget::mnuquickcredit);
  const int32_t games = s.games;
  if (s.betperline != 0 && game_->machine().KeysOn() && Chance(0.5)) {
    QTest::keyClick(&game_->window(), Qt::Key_Space);
    ++keys_;
  } else {
    const int current = PlayButtonForBet(s.betperline);
    Click(Play(current != 0 && Chance(0.7) ? current : choice_.Draw(5)));
    ++clicks_;
  }
  QCOMPARE(s.games, games + 1);
  if (s.spinwin > 0) ++wins_;
}

void WindowLoadTest::GambleAction() {
  MachineState& s = MachineDoor::State(game_->machine());
  if (s.atrisk > 10'000 || Chance(0.35)) {
    Click({Widget::cancelbet});
    QVERIFY(!s.gambling);
    law_.Taken();
    return;
  }
  if (Chance(0.7))
    Click({Chance(0.5) ? Widget::betred : Widget::betblack});
  else
    Click({Widget::suitbet, static_cast<int16_t>(choice_.Draw(4))});
  // A wrong guess runs its losing pause inside the click and closes the panel.
  if (!s.gambling) {
    law_.Lost();
    ++gamblesLost_;
  }
}

void WindowLoadTest::FeatureAction() {
  Machine& machine = game_->machine();
  // The feature plays itself on the window's clocks; the player only takes its win.
  QTRY_VERIFY_WITH_TIMEOUT(machine.phase() == Phase::FeatureWon, 60'000);
  QTRY_VERIFY(game_->window().Find({Widget::takewin})->isVisible());
  Click({Widget::takewin});
  QCOMPARE(machine.phase(), Phase::Idle);
  ++features_;
}

void WindowLoadTest::manySpinsKeepTheMetersAndTheMemory() {
  const int spins = qEnvironmentVariableIsSet("VARLO_LOAD_SPINS") ? qEnvironmentVariableIntValue("VARLO_LOAD_SPINS") : 500;
  game_ = std::make_unique<Game>(GameServices{random_, sounds_, display_, store_, [](MainWindow& w, SoundPlayer& s) {
                                                return std::make_unique<QuickFace>(w, s);
                                              }});
  QVERIFY(game_->StartUp());
  QVERIFY(QTest::qWaitForWindowExposed(&game_->window()));
  Machine& machine = game_->machine();
  MachineState& s = MachineDoor::State(machine);
  QCOMPARE(s.reelspeed, 1);
  s.winroll = 1;
  for (int t = 0; t < kTimerCount; ++t) game_->face().TimerOf(static_cast<Timer>(t))->setInterval(1);

  std::vector<double> resident;
  QElapsedTimer clock;
  clock.start();
  while (s.games < kWarmUp + spins) {
    switch (machine.phase()) {
      case Phase::Idle: IdleAction(); break;
      case Phase::Gambling: GambleAction(); break;
      case Phase::FreeSpins:
      case Phase::FeatureWon: FeatureAction(); break;
      case Phase::Round: QFAIL("a round still running between the player's actions");
      case Phase::Guessing: QFAIL("a guess still playing out between the player's actions");
      case Phase::Recall: QFAIL("a recall still showing between the player's actions");
      case Phase::Menu: QFAIL("a menu window left open between the player's actions");
    }
    if (QTest::currentTestFailed()) return;
    // Between actions the window's clocks run on, as they do while a player looks.
    QCoreApplication::processEvents();
    if (machine.phase() == Phase::Idle || machine.phase() == Phase::Gambling)
      QCOMPARE(law_.Gap(s), int64_t{0});
    if (s.games >= kWarmUp && s.games % kEvery == 0 && resident.size() == static_cast<size_t>((s.games - kWarmUp) / kEvery))
      resident.push_back(ResidentMb());
  }
  std::printf("%d paid spins in %.1f s: %d by the space bar, %d by the mouse, %d won, %d features, %d gambles (%d lost)\n",
              s.games, clock.elapsed() / 1000.0, keys_, clicks_, wins_, features_, gambles_, gamblesLost_);
  std::printf("resident memory every %d spins from spin %d (MB):", kEvery, kWarmUp);
  for (double mb : resident) std::printf(" %.1f", mb);
  std::printf("\n");
  QVERIFY(wins_ > 0);
  QVERIFY(features_ > 0);
  QVERIFY(gamblesLost_ > 0 && gambles_ > gamblesLost_);
  QVERIFY(keys_ > 0 && clicks_ > 0);
  QVERIFY(resident.size() >= 2);
#if defined(VARLO_SANITIZED)
  // AddressSanitizer holds freed memory back for a while to catch late uses: the resident
  // size then says nothing of the game's growth. Leaks are its own to report at exit.
  return;
#endif
  QVERIFY2(resident.back() - resident.front() <= kAllowedGrowthMb,
           qPrintable(QStringLiteral("resident memory grew %1 MB").arg(resident.back() - resident.front())));
}

}  // namespace varlo::testing

QTEST_MAIN(varlo::testing::WindowLoadTest)
#include "window_load_test.moc"
