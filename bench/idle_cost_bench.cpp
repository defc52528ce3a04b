// What the game costs the machine it runs on: the processor time of the whole process (every
// thread, the sound player's included) while the game stands idle, with the last spin's win lines
// blinking and with nothing to show, and per spin at reel speed 1. The real game on its real
// window and sound player; run under an X server (and a sound server for the sound player's share):
//   DISPLAY=:31 build/bench/idle_cost_bench
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPixmap>
#include <QTest>
#include <QTimer>
#include <array>
#include <ctime>

#include "bench/running_game.h"
#include "presentation/window_system.h"

namespace {

using varlo::bench::RunEventLoop;
using varlo::bench::RunningGame;

// The process's processor time, by the two clocks the kernel keeps of it, in milliseconds.
struct ProcessTime {
  double clockMs;
  double usageMs;
  static ProcessTime Now() {
    timespec clock{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &clock);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
    return {static_cast<double>(clock.tv_sec) * 1e3 + static_cast<double>(clock.tv_nsec) / 1e6,
            ms(usage.ru_utime) + ms(usage.ru_stime)};
  }
};

// The process's share of one processor over `seconds` of the event loop running, in percent.
void MeasureIdle(benchmark::State& state) {
  for (auto _ : state) {
    const ProcessTime before = ProcessTime::Now();
    QElapsedTimer wall;
    wall.start();
    RunEventLoop(static_cast<int>(state.range(0)) * 1000);
    const double wallMs = static_cast<double>(wall.nsecsElapsed()) / 1e6;
    const ProcessTime after = ProcessTime::Now();
    state.SetIterationTime(wallMs / 1e3);
    state.counters["cpu_percent"] = 100 * (after.clockMs - before.clockMs) / wallMs;
    state.counters["cpu_percent_rusage"] = 100 * (after.usageMs - before.usageMs) / wallMs;
  }
}

void BM_IdleWithWinLines(benchmark::State& state) {
  RunningGame game;
  if (!game.exposed()) return state.SkipWithError("the window was never shown");
  if (!game.SpinToAWin()) return state.SkipWithError("no winning spin");
  game.WaitForSilence();
  MeasureIdle(state);
  if (!game.WinLinesBlinking()) state.SkipWithError("the win lines stopped blinking");
}
BENCHMARK(BM_IdleWithWinLines)->ArgName("seconds")->Arg(10)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_IdleWithNothingToShow(benchmark::State& state) {
  RunningGame game;
  if (!game.exposed()) return state.SkipWithError("the window was never shown");
  if (!game.SpinToAStill()) return state.SkipWithError("no spin left the machine still");
  game.WaitForSilence();
  MeasureIdle(state);
}
BENCHMARK(BM_IdleWithNothingToShow)->ArgName("seconds")->Arg(10)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// What the window toolkit itself costs on this machine for frames like the idle game's, as a floor
// for the figures above: a bare window of the game's size whose two 100 x 100 pictures (two Wilds'
// cells) change together `frames` times a second, with nothing of the game in it.
void BM_IdleFloorTwoCells(benchmark::State& state) {
  QWidget window;
  window.resize(800, 600);
  QLabel backdrop(&window);
  QPixmap ground(window.size());
  ground.fill(Qt::darkGreen);
  backdrop.setPixmap(ground);
  backdrop.setGeometry(window.rect());
  std::array<QPixmap, 6> frames;
  for (size_t i = 0; i < frames.size(); ++i) {
    frames[i] = QPixmap(100, 100);
    frames[i].fill(QColor::fromHsv(static_cast<int>(i) * 50, 200, 200));
  }
  QLabel left(&window);
  QLabel right(&window);
  left.setGeometry(200, 200, 100, 100);
  right.setGeometry(400, 200, 100, 100);
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return state.SkipWithError("the window was never shown");
  size_t frame = 0;
  QTimer clock;
  clock.setInterval(1000 / static_cast<int>(state.range(0)));
  QObject::connect(&clock, &QTimer::timeout, [&] {
    ++frame;
    left.setPixmap(frames[frame % frames.size()]);
    right.setPixmap(frames[(frame + 3) % frames.size()]);
  });
  clock.start();
  RunEventLoop(1000);
  for (auto _ : state) {
    const ProcessTime before = ProcessTime::Now();
    QElapsedTimer wall;
    wall.start();
    RunEventLoop(10000);
    const double wallMs = static_cast<double>(wall.nsecsElapsed()) / 1e6;
    state.SetIterationTime(wallMs / 1e3);
    state.counters["cpu_percent"] = 100 * (ProcessTime::Now().clockMs - before.clockMs) / wallMs;
  }
}
BENCHMARK(BM_IdleFloorTwoCells)->ArgName("frames")->Arg(10)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// Processor time per paid spin at reel speed 1, the frames and sounds of the spin included.
void BM_SpinAtReelSpeed1(benchmark::State& state) {
  RunningGame game;
  if (!game.exposed()) return state.SkipWithError("the window was never shown");
  double cpuMs = 0;
  double wallMs = 0;
  for (auto _ : state) {
    const ProcessTime before = ProcessTime::Now();
    QElapsedTimer wall;
    wall.start();
    game.Spin();
    wallMs += static_cast<double>(wall.nsecsElapsed()) / 1e6;
    cpuMs += ProcessTime::Now().clockMs - before.clockMs;
  }
  state.counters["cpu_ms_per_spin"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
  state.counters["wall_ms_per_spin"] = benchmark::Counter(wallMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SpinAtReelSpeed1)->Iterations(30)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  varlo::PrepareWindowSystem();
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
